/*
 * Stores a redacted copy of each request in memory and, if a file is open, as a line of JSON.
 * Redaction and formatting happen before the lock is taken; the file and the list are changed
 * under one lock, so both keep the same order.
 */
#include "tools/gm-devserver/RequestLog.h"

#include <stdexcept>

namespace gmdev {

RequestLog::RequestLog(const std::string& path) {
    if (path.empty()) return;
    _file.open(path, std::ios::app);
    if (!_file) throw std::runtime_error("gm-devserver: cannot open request log \"" + path + "\"");
}

Fields RequestLog::Redacted(const Fields& fields) {
    Fields out = fields;
    for (auto& [name, value] : out)
        if (name == "secretKey") value = kRedacted;
    return out;
}

nlohmann::json RequestLog::ToJson(const LoggedRequest& entry) {
    nlohmann::json fields = nlohmann::json::array();
    // Pairs in an array keep the order and repeated names, which an object would lose.
    for (const auto& [name, value] : entry.fields) fields.push_back(nlohmann::json::array({name, value}));
    return {{"path", entry.path}, {"fields", std::move(fields)}};
}

void RequestLog::Record(const std::string& path, const Fields& fields) {
    LoggedRequest entry{path, Redacted(fields)};
    // Bytes that are not UTF-8 are replaced rather than failing the whole line.
    const std::string line =
        ToJson(entry).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    std::lock_guard lock(_mutex);
    if (_file.is_open()) {
        _file << line << '\n';
        // Flushed per line so that a reader of the file sees each request at once.
        _file.flush();
    }
    _entries.push_back(std::move(entry));
}

std::vector<LoggedRequest> RequestLog::Entries() const {
    std::lock_guard lock(_mutex);
    return _entries;
}

void RequestLog::Clear() {
    std::lock_guard lock(_mutex);
    // The file keeps its lines.
    _entries.clear();
}

}  // namespace gmdev

#pragma once
// Every request the service receives, in arrival order: kept in memory and, when a file is
// given, appended to it as one JSON object per line:
//   {"path":"/tracker/initialize","fields":[["clientApiVersion","1.2"],["secretKey","<redacted>"],...]}
// The value of "secretKey" is never written; it appears as "<redacted>".

#include <fstream>
#include <mutex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tools/gm-devserver/FormCodec.h"

namespace gmdev {

inline constexpr const char* kRedacted = "<redacted>";

struct LoggedRequest {
    std::string path;
    Fields fields;  // already redacted
};

class RequestLog {
public:
    // An empty path keeps the log in memory only. Throws std::runtime_error when the file
    // cannot be opened.
    explicit RequestLog(const std::string& path = {});

    void Record(const std::string& path, const Fields& fields);
    std::vector<LoggedRequest> Entries() const;
    void Clear();

    static nlohmann::json ToJson(const LoggedRequest& entry);
    static Fields Redacted(const Fields& fields);

private:
    mutable std::mutex _mutex;
    std::ofstream _file;
    std::vector<LoggedRequest> _entries;
};

}  // namespace gmdev

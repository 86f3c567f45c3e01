/*
 * Holds the number separators in one process-wide slot, filled from the environment on first use
 * or by SetCurrent, with a mutex around both. Group applies the separator to a string of digits.
 */
#include "game/ui/NumberCulture.h"

#include <langinfo.h>
#include <locale.h>

#include <mutex>
#include <optional>

namespace chef {

namespace {
std::mutex& CultureMutex() {
    static std::mutex mutex;
    return mutex;
}
std::optional<NumberCulture>& CurrentSlot() {
    static std::optional<NumberCulture> current;
    return current;
}
}  // namespace

NumberCulture NumberCulture::FromEnvironment() {
    // A private locale object: the process-wide setlocale() state stays untouched.
    locale_t locale = newlocale(LC_NUMERIC_MASK, "", static_cast<locale_t>(0));
    if (locale == static_cast<locale_t>(0)) return Invariant();
    NumberCulture culture;
    // Copied into strings before freelocale, because the returned pointers belong to the locale.
    std::string group = nl_langinfo_l(THOUSEP, locale);
    std::string decimal = nl_langinfo_l(RADIXCHAR, locale);
    freelocale(locale);
    if (group.empty() || decimal.empty()) return Invariant();
    culture.groupSeparator = group;
    culture.decimalSeparator = decimal;
    return culture;
}

// The reference points into the slot, so a later SetCurrent changes the value seen through it.
const NumberCulture& NumberCulture::Current() {
    std::lock_guard lock(CultureMutex());
    auto& slot = CurrentSlot();
    if (!slot) slot = FromEnvironment();
    return *slot;
}

void NumberCulture::SetCurrent(NumberCulture culture) {
    std::lock_guard lock(CultureMutex());
    CurrentSlot() = std::move(culture);
}

std::string NumberCulture::Group(const std::string& digits) const {
    std::string out;
    out.reserve(digits.size() + digits.size() / 3 * groupSeparator.size());
    // The head takes the digits left over from groups of three: "1234567" has a head of 1 and
    // gives "1,234,567". For "123456" the remainder 0 becomes 3, which avoids a leading separator.
    // Empty input stays empty.
    std::size_t head = digits.size() % 3;
    if (head == 0 && !digits.empty()) head = 3;
    out.append(digits, 0, head);
    for (std::size_t i = head; i < digits.size(); i += 3) {
        out += groupSeparator;
        out.append(digits, i, 3);
    }
    return out;
}

}  // namespace chef

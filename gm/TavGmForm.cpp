/*
 * Appends request fields in call order and never replaces one, so a name added twice is sent
 * twice; numbers become text through FormatInvariant before they reach the shared text overload.
 */
#include "gm/TavGmForm.h"

#include "gm/GmText.h"

namespace tavlo {

TavGmForm& TavGmForm::AddField(std::string name, std::string value) {
    _fields.emplace_back(std::move(name), std::move(value));
    return *this;
}

TavGmForm& TavGmForm::AddInvariant(std::string name, double value) {
    return AddField(std::move(name), FormatInvariant(value));
}

TavGmForm& TavGmForm::AddInvariant(std::string name, float value) {
    return AddField(std::move(name), FormatInvariant(value));
}

bool TavGmForm::Has(std::string_view name) const {
    for (auto& [n, v] : _fields)
        if (n == name) return true;
    return false;
}

}  // namespace tavlo

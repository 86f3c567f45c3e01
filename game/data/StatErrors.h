#pragma once
// The programming errors the stat store raises: a wrong type argument, a non-numeric
// limit query and an unknown key. They mean a bug in the caller or the default table.

#include <stdexcept>
#include <string>

namespace chef {

class InvalidCastException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class CustomStatException : public std::runtime_error {
public:
    explicit CustomStatException(const std::string& typeName)
        : std::runtime_error("Given Type: " + typeName + " is NOT numerical") {}
};

class KeyNotFoundException : public std::out_of_range {
public:
    explicit KeyNotFoundException(const std::string& key)
        : std::out_of_range("The given key '" + key + "' was not present in the dictionary.") {}
};

}  // namespace chef

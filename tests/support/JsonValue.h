// CJsonValue: a strict reader of JSON text (RFC 8259) for tests that check what a program wrote: any
// deviation (a trailing comma, a control character or a byte that is not UTF-8 in a string, a lone
// surrogate escape, a repeated key, anything after the value) is an error, thrown as
// std::runtime_error with the offset where the text went wrong.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class CJsonValue {
public:
    enum class EKind { Null, Bool, Number, String, Array, Object };

    static CJsonValue Parse(std::string_view text);

    EKind Kind() const { return m_kind; }
    bool IsNull() const { return m_kind == EKind::Null; }
    // Each throws std::runtime_error when the value is of another kind (or the key or index is missing).
    bool Bool() const;
    double Number() const;
    // The number, which must be a whole one.
    long long Integer() const;
    // The string's characters as UTF-8.
    const std::string& String() const;
    const std::vector<CJsonValue>& Array() const;
    const CJsonValue& operator[](std::size_t index) const;
    const CJsonValue& operator[](const std::string& key) const;
    bool Has(const std::string& key) const;
    // The object's keys, in the order of the text.
    std::vector<std::string> Keys() const;

private:
    friend class CJsonParser;

    EKind m_kind = EKind::Null;
    bool m_bBool = false;
    double m_number = 0.0;
    std::string m_string;
    std::vector<CJsonValue> m_array;
    std::vector<std::pair<std::string, CJsonValue>> m_object;
};

// CScopedEnv: an environment variable set to a value (or unset, for nullptr) for as long as it lives;
// at its end it is as it was before, set or not.
#pragma once

#include <cstdlib>
#include <optional>
#include <string>
#include <utility>

class CScopedEnv {
public:
    CScopedEnv(std::string name, const char* value) : m_name(std::move(name)) {
        if (const char* old = std::getenv(m_name.c_str())) {
            m_old = old;
        }
        Put(value);
    }
    ~CScopedEnv() { Put(m_old ? m_old->c_str() : nullptr); }
    CScopedEnv(const CScopedEnv&) = delete;
    CScopedEnv& operator=(const CScopedEnv&) = delete;

private:
    void Put(const char* value) const {
        value != nullptr ? ::setenv(m_name.c_str(), value, 1) : ::unsetenv(m_name.c_str());
    }

    std::string m_name;
    std::optional<std::string> m_old;
};

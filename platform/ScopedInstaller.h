// CScopedInstaller: the one way to put a replacement in for a dependency (the message boxes, the file
// system, the executable's path, the file dialogs, the application profile) for as long as it lives,
// and to put back what was there before when it ends. Each dependency names its installer by giving
// the function that installs a value and returns the previous one:
//     using CScopedFileSystem = CScopedInstaller<IFileSystem*, &SetFileSystem>;
#pragma once

#include <type_traits>
#include <utility>

template <typename Value, Value (*Install)(Value)> class CScopedInstaller {
public:
    explicit CScopedInstaller(Value replacement) : m_previous(Install(std::move(replacement))) {}
    // A dependency installed by pointer takes the object itself; the caller keeps it alive.
    explicit CScopedInstaller(std::remove_pointer_t<Value>& replacement) requires std::is_pointer_v<Value>
        : m_previous(Install(&replacement)) {}
    ~CScopedInstaller() { Install(std::move(m_previous)); }

    CScopedInstaller(const CScopedInstaller&) = delete;
    CScopedInstaller& operator=(const CScopedInstaller&) = delete;

private:
    Value m_previous;
};

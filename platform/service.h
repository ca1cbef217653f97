#pragma once

#include <QtGlobal>

#include <type_traits>
#include <utility>

namespace qv::platform {

// Holds the process-wide implementation of one service: whatever a test (or
// the program) installed, else a lazily built default.
template <class Service, class Default>
class ServiceSlot {
public:
    Service& current()
    {
        if (installed_)
            return *installed_;
        static Default fallback;
        return fallback;
    }

    // Returns what was installed before; nullptr brings the default back.
    Service* install(Service* replacement) { return std::exchange(installed_, replacement); }

private:
    Service* installed_ = nullptr;
};

// Installs a replacement for the lifetime of a scope, e.g. a test fixture:
//   ScopedOverride guard(setDialogs, scriptedDialogs);
template <class Service>
class ScopedOverride {
public:
    using Setter = Service* (*)(Service*);

    ScopedOverride(Setter setter, std::type_identity_t<Service>& replacement)
        : setter_(setter), previous_(setter(&replacement))
    {
    }
    ~ScopedOverride() { setter_(previous_); }

    Q_DISABLE_COPY_MOVE(ScopedOverride)

private:
    Setter setter_;
    Service* previous_;
};

} // namespace qv::platform

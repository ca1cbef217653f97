#pragma once

// The one place that talks to the Firebird client library's interfaces
// directly; the rest of data/ goes through the classes built on it.

#include "data/dberror.h"

#include <QString>

#include <firebird/Interface.h>

#include <utility>

namespace qv::data::fb {

Firebird::IMaster* master();
Firebird::IUtil* util();
Firebird::IProvider* provider();

// Turns a Firebird status into our error type.
DbError toDbError(Firebird::IStatus* status);

// Status holder for one call sequence; calls throw Firebird::FbException.
class Status {
public:
    Status();
    ~Status();
    Status(const Status&) = delete;
    Status& operator=(const Status&) = delete;
    Firebird::ThrowStatusWrapper* operator&() { return &m_wrapper; }
    Firebird::ThrowStatusWrapper* get() { return &m_wrapper; }

private:
    bool m_owned = false;
    Firebird::IStatus* m_status;
    Firebird::ThrowStatusWrapper m_wrapper;
};

// Runs a call sequence against the client library, converting its
// exceptions into DbError.
template <class F>
auto call(F&& f) -> decltype(f())
{
    try {
        return f();
    } catch (const Firebird::FbException& e) {
        throw toDbError(e.getStatus());
    }
}

} // namespace qv::data::fb

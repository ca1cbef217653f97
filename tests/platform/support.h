#pragma once

#include "platform/dialogs.h"

#include <QString>

#include <ostream>

// Readable failure output for Qt strings and recorded messages.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace qv::platform {
inline void PrintTo(const Message& m, std::ostream* os)
{
    *os << "{kind " << int(m.kind) << ", \"" << m.text.toStdString() << "\", caption \"" << m.caption.toStdString()
        << "\", icon " << int(m.icon) << '}';
}
} // namespace qv::platform

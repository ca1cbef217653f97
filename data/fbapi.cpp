#include "data/fbapi.h"

#include "data/win1254.h"

#include <ibase.h>

namespace qv::data::fb {

using namespace Firebird;

IMaster* master()
{
    static IMaster* m = fb_get_master_interface();
    return m;
}

IUtil* util()
{
    static IUtil* u = master()->getUtilInterface();
    return u;
}

IProvider* provider()
{
    static IProvider* p = master()->getDispatcher();
    return p;
}

DbError toDbError(IStatus* status)
{
    char buf[4096];
    util()->formatStatus(buf, sizeof buf, status);
    const QString text = fromWin1254(buf, qstrnlen(buf, sizeof buf));

    QVector<DbError::Code> codes;
    QString sqlState;
    const intptr_t* v = status->getErrors();
    while (v && *v != isc_arg_end) {
        const intptr_t kind = v[0];
        if (kind == isc_arg_gds)
            codes.append(DbError::Code{static_cast<long>(v[1]), {}});
        else if (kind == isc_arg_sql_state)
            sqlState = QString::fromLatin1(reinterpret_cast<const char*>(v[1]));
        else if (kind == isc_arg_string && !codes.isEmpty()) {
            const char* arg = reinterpret_cast<const char*>(v[1]);
            codes.last().args << fromWin1254(arg, qstrlen(arg));
        } else if (kind == isc_arg_cstring && !codes.isEmpty())
            codes.last().args << fromWin1254(reinterpret_cast<const char*>(v[2]), qsizetype(v[1]));
        else if (kind == isc_arg_number && !codes.isEmpty())
            codes.last().args << QString::number(qlonglong(v[1]));
        if (kind == isc_arg_cstring)
            v += 3;
        else
            v += 2;
    }
    return DbError(text, sqlState, codes);
}

namespace {

// One status object a thread, cleared for each call sequence: a row's post
// makes several calls, and a status made and disposed of for each costs as
// much as reading a column. An error thrown from it carries a copy, so a
// later sequence clearing it loses nothing.
struct ThreadStatus {
    Firebird::IStatus* status = master()->getStatus();
    int depth = 0;
    ~ThreadStatus() { status->dispose(); }
};

thread_local ThreadStatus t_status;

// A sequence begun while another is still open takes a status of its own,
// leaving the outer one as it is.
Firebird::IStatus* takeStatus(bool& owned)
{
    owned = t_status.depth++ > 0;
    Firebird::IStatus* s = owned ? master()->getStatus() : t_status.status;
    s->init();
    return s;
}

} // namespace

Status::Status() : m_status(takeStatus(m_owned)), m_wrapper(m_status) {}

Status::~Status()
{
    --t_status.depth;
    if (m_owned)
        m_status->dispose();
}

} // namespace qv::data::fb

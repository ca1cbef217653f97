/*
 * Gives each window test a program folder of its own, with database copies, and puts doubles in
 * place of the program's global dialogs, modal runner and settings store. The constructor builds
 * the folder and the three data modules and the destructor takes the modules and doubles down
 * again. Users and companies are added and committed first, then a login reads them afresh and
 * opens the company's database, which the statement helpers need open. The free functions do the
 * same set-up without the fixture, or run the program's binary as a separate process.
 */
#include "tests/shell/shellfixture.h"

#include "data/database.h"
#include "data/dataset.h"
#include "data/statement.h"
#include "data/transaction.h"
#include "platform/inifile.h"
#include "platform/paths.h"
#include "shell/bakiyebakimi.h"
#include "shell/datamodule.h"
#include "shell/datamodule_firma.h"
#include "shell/datamodule_rapor.h"
#include "shell/dbsettings.h"
#include "tests/support/testdb.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>

namespace qv::test {

bool startProgramIn(QProcess& process, const QString& folder, const QString& binary, const QStringList& arguments)
{
    const QString program = QDir(folder).filePath(QStringLiteral("velmora"));
    if (!QFile::exists(program) && !QFile::copy(binary, program))
        return false;
    // setProcessEnvironment replaces the whole environment, so the current one is the base and
    // only the platform is changed.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(folder);
    process.start(program, arguments);
    // Waits for the start only; waiting for the end is left to the caller.
    return process.waitForStarted();
}

void veriModulleriniKur(const QString& databaseFolder)
{
    // Owned by qApp, so the application object must exist first. The globals used below are set by
    // these constructors.
    new TFrm_DataModule_Firma(qApp);
    new TFrm_DataModule(qApp);
    new TFrm_DataModule_Rapor(qApp);
    Frm_DataModule_Firma->IBDatabase->setDatabaseName(databaseFolder + QStringLiteral("/FIRMA.FDB"));
    Frm_DataModule_Firma->IBDatabase->open();
}

bool oturumAc(const QString& databaseFolder, const QString& company, const QString& user)
{
    auto* fm = Frm_DataModule_Firma;
    // Reopened so that rows committed since the last open are there for locate to find.
    for (auto* ds : {fm->Tbl_Firmalar, fm->Tbl_Kullanicilar}) {
        ds->close();
        ds->open();
    }
    // locate also makes the found row current, and DATA_YOL is read from that row below. A missing
    // company or user returns before the company database is touched.
    if (!fm->Tbl_Firmalar->locate(QStringLiteral("FIRMA_KODU"), company)
        || !fm->Tbl_Kullanicilar->locate(QStringLiteral("KULLANICI_ADI"), user))
        return false;
    // Closed before its name changes, so a second login can move to another company. A DATA_YOL of
    // DEMO opens DEMO.FDB in the folder.
    Frm_DataModule->IBDatabase->close();
    Frm_DataModule->IBDatabase->setDatabaseName(
        databaseFolder + u'/' + fm->Tbl_Firmalar->fieldByName(QStringLiteral("DATA_YOL")).asString()
        + QStringLiteral(".FDB"));
    Frm_DataModule->IBDatabase->open();
    return true;
}

ShellFixture::ShellFixture() : m_program(QDir::tempPath() + QStringLiteral("/qv-program-XXXXXX"))
{
    // The doubles go in before the data modules are made; the old pointers are kept for the
    // destructor.
    m_oldDialogs = platform::setDialogs(&dialogs);
    m_oldModal = platform::setModalRunner(&modal);
    m_oldStore = platform::setSettingsStore(&store);
    m_oldProgramFolder = platform::programFolder();
    platform::setProgramFolder(m_program.path());

    QDir program(m_program.path());
    program.mkpath(QStringLiteral("Ayarlar"));
    program.mkpath(QStringLiteral("Veri/Bos_Data"));
    QFile::copy(firmaTemplate(), program.filePath(QStringLiteral("Veri/FIRMA.FDB")));
    QFile::copy(dataTemplate(), program.filePath(QStringLiteral("Veri/Bos_Data/DATA.FDB")));
    // QFile::copy carries the source's permissions over, so a read-only template would give a
    // database that cannot be written.
    for (const char* f : {"Veri/FIRMA.FDB", "Veri/Bos_Data/DATA.FDB"})
        QFile::setPermissions(program.filePath(QString::fromLatin1(f)), QFile::ReadOwner | QFile::WriteOwner);
    platform::IniFile(program.filePath(QStringLiteral("Ayarlar/Db_Ayar.ini")))
        .writeString(shell::kDbYolSection, shell::kDbYolKey, program.filePath(QStringLiteral("Veri")));

    veriModulleriniKur(databaseFolder());
    // A test of the upkeep turns it on again; it is no part of the others.
    Frm_DataModule->Bakim->setAcilistaBaslar(false);
}

ShellFixture::~ShellFixture()
{
    // Deleted here and not left to qApp, which outlives the test. The doubles and the temporary
    // folder are members and go after this body, so the modules are gone and the old globals back
    // before then.
    delete Frm_DataModule_Rapor;
    delete Frm_DataModule;
    delete Frm_DataModule_Firma;
    platform::setProgramFolder(m_oldProgramFolder);
    platform::setSettingsStore(m_oldStore);
    platform::setModalRunner(m_oldModal);
    platform::setDialogs(m_oldDialogs);
}

QString ShellFixture::databaseFolder() const
{
    return QDir(m_program.path()).filePath(QStringLiteral("Veri"));
}

qint64 ShellFixture::addUser(const QString& name, const QString& storedPassword, const QStringList& rights,
                             const QString& fullName)
{
    data::Transaction tr(Frm_DataModule_Firma->IBDatabase);
    // Users and companies draw their IDs from this one generator, so the two kinds never share a
    // number here.
    const qint64 id = data::selectValue(Frm_DataModule_Firma->IBDatabase, &tr,
                                        QStringLiteral("select gen_id(GEN_FIRMA_TANIM_ID, 1) from rdb$database"))
                          .toLongLong();
    data::Statement st(Frm_DataModule_Firma->IBDatabase, &tr);
    QStringList columns{QStringLiteral("ID"), QStringLiteral("KULLANICI_ADI"), QStringLiteral("SIFRE"),
                        QStringLiteral("ADI_SOYADI")};
    QVariantList values{id, name, storedPassword, fullName.isEmpty() ? name : fullName};
    // Each rights column gets an explicit True or False. A name in rights that is not among these
    // columns has no effect.
    for (const QString& right : kKullaniciYetkiColumns) {
        columns << right;
        values << (rights.contains(right) ? QStringLiteral("True") : QStringLiteral("False"));
    }
    // One mark per column; columns and values must therefore grow together and in the same order.
    QStringList marks;
    for (int i = 0; i < columns.size(); ++i)
        marks << QStringLiteral("?");
    st.setSql(QStringLiteral("insert into KULLANICI (%1) values (%2)").arg(columns.join(u','), marks.join(u',')));
    st.setParams(values);
    st.execute();
    tr.commit();
    return id;
}

qint64 ShellFixture::addCompany(const QString& code, const QString& dataYol)
{
    // dataYol is a bare name without folder or ending, since oturumAc adds both in the same way.
    QFile::copy(dataTemplateFreshStatistics(), databaseFolder() + u'/' + dataYol + QStringLiteral(".FDB"));
    QFile::setPermissions(databaseFolder() + u'/' + dataYol + QStringLiteral(".FDB"),
                          QFile::ReadOwner | QFile::WriteOwner);
    data::Transaction tr(Frm_DataModule_Firma->IBDatabase);
    const qint64 id = data::selectValue(Frm_DataModule_Firma->IBDatabase, &tr,
                                        QStringLiteral("select gen_id(GEN_FIRMA_TANIM_ID, 1) from rdb$database"))
                          .toLongLong();
    data::Statement st(Frm_DataModule_Firma->IBDatabase, &tr);
    st.setSql(QStringLiteral("insert into FIRMA_TANIM (ID, FIRMA_KODU, UNVANI, DATA_YOL) values (?, ?, ?, ?)"));
    st.setParams({id, code, code + QStringLiteral(" Ltd. Şti."), dataYol});
    st.execute();
    tr.commit();
    return id;
}

void ShellFixture::loginAs(const QString& company, const QString& user)
{
    // A failed assertion returns from this helper only; the calling test goes on.
    ASSERT_TRUE(oturumAc(databaseFolder(), company, user));
}

void ShellFixture::exec(const QString& sql, const QVariantList& params)
{
    data::Transaction tr(Frm_DataModule->IBDatabase);
    data::Statement st(Frm_DataModule->IBDatabase, &tr);
    st.setSql(sql);
    st.setParams(params);
    st.execute();
    tr.commit();
}

QVariant ShellFixture::committed(const QString& sql, const QVariantList& params)
{
    // A new transaction for each read, so it sees what was committed before the call.
    data::Transaction tr(Frm_DataModule->IBDatabase);
    const QVariant v = data::selectValue(Frm_DataModule->IBDatabase, &tr, sql, params);
    tr.commit();
    return v;
}

void ShellFixture::foldKeptRows()
{
    QElapsedTimer waited;
    waited.start();
    // Tries again every 20 ms while the fold reports false, and fails the test after a minute
    // instead of hanging.
    while (!shell::bakiyeleriTopla(*Frm_DataModule->IBDatabase, shell::Toplama::Hepsi)) {
        ASSERT_LT(waited.elapsed(), 60000) << "the background upkeep's fold did not end";
        QThread::msleep(20);
    }
}

} // namespace qv::test

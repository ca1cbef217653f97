#pragma once

// A program folder of its own for a window test: Ayarlar/Db_Ayar.ini naming a
// database folder with a fresh FIRMA.FDB and Bos_Data/DATA.FDB, the data
// modules created, and doubles for message boxes, modal runs and the
// settings store. A company open starts no kept-balance upkeep here (a test
// of it turns it on: Frm_DataModule->Bakim->setAcilistaBaslar), and a
// company added counts its index statistics as fresh.

#include "platform/dialogs.h"
#include "platform/modal.h"
#include "platform/settingsstore.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

class QProcess;
class TFrm_DataModule;
class TFrm_DataModule_Firma;

namespace qv::test {

// Starts the binary as the program of a folder: copied there as "velmora"
// (unless a copy is there already), on the offscreen platform, the folder its
// working directory. False when it could not be copied or started.
bool startProgramIn(QProcess& process, const QString& folder, const QString& binary, const QStringList& arguments);

// The three data modules over a database folder, its FIRMA.FDB open.
void veriModulleriniKur(const QString& databaseFolder);
// What the login leaves behind, without the window: the company and the user
// as the current rows, the company's database of the folder open. False when
// either is missing.
bool oturumAc(const QString& databaseFolder, const QString& company, const QString& user);

class ShellFixture : public ::testing::Test {
protected:
    ShellFixture();
    ~ShellFixture() override;

    QString programFolder() const { return m_program.path(); }
    QString databaseFolder() const;

    // Adds a user in FIRMA.FDB (committed). Rights: the listed columns get
    // "True"; the password is stored as given (hash it to store a hash).
    qint64 addUser(const QString& name, const QString& storedPassword, const QStringList& rights = {},
                   const QString& fullName = {});
    // Adds a company with a database copied from the template (committed).
    qint64 addCompany(const QString& code, const QString& dataYol);
    // What the login leaves behind, without the window: the company and the
    // user as the current rows, the company database open.
    void loginAs(const QString& company, const QString& user);

    // On the company database: runs a statement in a transaction of its own
    // and commits it; reads the first column of the first row as committed
    // (invalid when there is none).
    void exec(const QString& sql, const QVariantList& params = {});
    QVariant committed(const QString& sql, const QVariantList& params = {});
    // Folds every key's kept rows into one, as the background upkeep does;
    // a turn of the upkeep running at that moment (it folds at every
    // company open) is waited out.
    void foldKeptRows();

    platform::ScriptedDialogs dialogs;
    platform::ScriptedModalRunner modal;
    platform::MemorySettingsStore store;

private:
    QTemporaryDir m_program;
    platform::Dialogs* m_oldDialogs;
    platform::ModalRunner* m_oldModal;
    platform::SettingsStore* m_oldStore;
    QString m_oldProgramFolder;
};

} // namespace qv::test

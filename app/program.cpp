/*
 * Takes the program from start to exit code. It sets up the application object, formats and Qt
 * texts, then the database engine and the databases, then registers the windows and the hooks
 * through which they open each other, and only then shows the login and enters the event loop.
 * Each stage relies on the ones before it, so a new registration belongs before the login. The
 * result is 0 when the first administrator question or the login is cancelled, 1 when preparing
 * the databases throws, and the event loop's own code otherwise.
 */
#include "app/program.h"

#include "accounts/accountcommands.h"
#include "accounts/cari_fis.h"
#include "accounts/cari_hareket.h"
#include "accounts/ozel_fiyat.h"
#include "app/eposta_kancalari.h"
#include "app/firststart.h"
#include "data/engine.h"
#include "documents/fatura.h"
#include "documents/irsaliye.h"
#include "documents/ebelge_liste_kancalari.h"
#include "documents/irsaliye_liste.h"
#include "documents/uyari.h"
#include "documents/siparis_liste.h"
#include "documents/fis_liste.h"
#include "documents/belge_rapor.h"
#include "documents/satir_liste.h"
#include "documents/ubl_aktar.h"
#include "edocs/ef_tanim.h"
#include "edocs/efatura_gonder.h"
#include "edocs/efatura_liste.h"
#include "edocs/eirsaliye_gonder.h"
#include "edocs/gib_sorgu.h"
#include "documents/fis.h"
#include "documents/siparis.h"
#include "documents/stok_fis.h"
#include "platform/application.h"
#include "platform/formats.h"
#include "platform/modal.h"
#include "platform/paths.h"
#include "reports/reportcommands.h"
#include "shell/giris.h"
#include "shell/mainform.h"
#include "shell/kaynakacici.h"
#include "stock/stockcommands.h"
#include "stock/stok_hareket.h"
#include "stock/stok_kart.h"
#include "till/hizli_satis.h"
#include "till/kancalar.h"
#include "till/satis_rapor.h"

#include <QDir>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace qv::app {

// Needs the application object to exist, since it becomes the translator's parent and so deletes
// it at the end. Returns null when no Turkish file is found; runProgram ignores that and goes on
// with Qt's untranslated texts.
QTranslator* installTurkishQtTexts()
{
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (!translator->load(QLocale(QLocale::Turkish, QLocale::Turkey), QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        // Deleted at once, or it would stay unused under the application until exit.
        delete translator;
        return nullptr;
    }
    QCoreApplication::installTranslator(translator);
    return translator;
}

void registerMovementLists()
{
    registerStockMovementList();
    registerAccountMovementList();
    // The documents a movement list opens from a row, by ledger and source.
    using qv::shell::Defter;
    // Joins an edit and a view function into one opener that picks by its last argument: for Stok
    // "3", salt true calls Fatura_Incele and false calls Fatura_Duzenle. The pointers are captured
    // by value because the opener outlives this call.
    auto acici = [](bool (*duzenle)(QWidget*, qint64), bool (*incele)(QWidget*, qint64)) {
        return [duzenle, incele](QWidget* parent, qint64 id, bool salt) {
            return salt ? incele(parent, id) : duzenle(parent, id);
        };
    };
    // A source code counts only within its ledger: "2" opens a waybill from the stock ledger but
    // an invoice from the account ledger, where stock uses "3" for invoices. "16" opens the same
    // document from both.
    qv::shell::kaynakAciciKaydet(Defter::Stok, QStringLiteral("1"), acici(Stok_Fis_Duzenle, Stok_Fis_Incele));
    qv::shell::kaynakAciciKaydet(Defter::Stok, QStringLiteral("2"), acici(Irsaliye_Duzenle, Irsaliye_Incele));
    qv::shell::kaynakAciciKaydet(Defter::Stok, QStringLiteral("3"), acici(Fatura_Duzenle, Fatura_Incele));
    qv::shell::kaynakAciciKaydet(Defter::Stok, QStringLiteral("16"), acici(Fis_Duzenle, Fis_Incele));
    qv::shell::kaynakAciciKaydet(Defter::Cari, QStringLiteral("1"), acici(Cari_Fis_Duzenle, Cari_Fis_Incele));
    qv::shell::kaynakAciciKaydet(Defter::Cari, QStringLiteral("2"), acici(Fatura_Duzenle, Fatura_Incele));
    qv::shell::kaynakAciciKaydet(Defter::Cari, QStringLiteral("16"), acici(Fis_Duzenle, Fis_Incele));
}

int runProgram(int argc, char** argv, const std::function<void()>& afterLogin)
{
    // Comes first: the translator below and every window need a living application object.
    qv::platform::Application app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("QorvVelmora"));
    qv::platform::setApplicationTitle(QStringLiteral("Qorv Velmora  7.0.4"));
    qv::platform::applyForcedFormats();
    installTurkishQtTexts();

    // Only the preparation is guarded: a failure here is shown to the user and ends the program
    // before any window is registered.
    try {
        // The engine is prepared before prepareFirstStart, which opens databases.
        qv::data::prepareEmbeddedEngine(QDir(qv::platform::programFolder()).filePath(QStringLiteral("firebird")));
        qv::data::quitOnEngineSignal();
        if (!qv::app::prepareFirstStart())
            return 0;
    } catch (const std::exception& e) {
        qv::platform::showException(e);
        return 1;
    }

    // From here the hooks are filled, ahead of the login, so that they are in place when the main
    // window appears.
    registerShellCommands();
    registerAccountCommands();
    registerStockCommands();
    registerInvoiceWindow();
    registerEdocsCommands();
    registerEFaturaGonder();
    registerEIrsaliyeGonder();
    registerGibSorgu();
    registerEBelgeListeleri();
    registerWaybillWindow();
    registerOrderWindow();
    registerReceiptWindow();
    registerTillWindow();
    registerTillDialogs();
    registerTillReports();
    registerManagementReports();
    registerStockVoucherWindows();
    registerWaybillList();
    registerEBelgeListeKancalari();
    registerReminders();
    registerOrderList();
    registerReceiptList();
    registerDocumentReports();
    registerDocumentLineLists();
    registerUblAktar();
    registerEposta();
    // The special prices reach the product card through its openers (the
    // special price window checks the right to add).
    Ozel_Fiyat_Yeni_Urun = [](QWidget*) { Stok_Kart_Yeni(); };
    // The hook is declared to show the product read-only. Neither opener passes its parent on.
    Ozel_Fiyat_Urun_Incele = [](QWidget*, qint64 stokId) { Stok_Kart_Ac(stokId, true); };
    registerMovementLists();
    {
        // The login window is never the main window; it lives only for the login.
        TFrm_Giris login;
        // Returns once the login has closed; its outcome is read from Frm_Ana_Form, not from a
        // return value.
        qv::platform::runModal(login);
    }
    // A cancelled login leaves no main window, and the program ends.
    if (!Frm_Ana_Form)
        return 0;
    // The callback may be empty, and calling an empty std::function would throw. It runs once,
    // with the main window present but the main event loop not yet started.
    if (afterLogin)
        afterLogin();
    return app.exec();
}

} // namespace qv::app

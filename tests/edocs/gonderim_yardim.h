#pragma once

// What the sender tests share: the fake integrator's canned answers, the
// program's integrator settings pointed at it, the requests it recorded, and
// a fixture over a document fixture with the account, products and shell
// the senders use.

#include "edocs/ef_tanim.h"
#include "edocs/evrakno_sec.h"
#include "platform/shell.h"
#include "shell/mainform.h"
#include "tests/edocs/sahte_entegrator.h"

#include <QByteArray>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QString>
#include <QStringList>

namespace qv::test {

// The namespace declaration of the services' answers, prefix "a".
extern const QByteArray kHs;

QByteArray gibCevabi(bool kayitli);
QByteArray sonNumaraCevabi(const QByteArray& son);
// The answer to a send: `islem` "SendInvoiceModel", `cikti` its output type.
QByteArray gonderimCevabi(const char* islem, const char* cikti, bool basarili, const QByteArray& mesaj,
                          const QByteArray& html);

// Ayarlar/Entegrator.ini under the program folder: plain HTTP to the fake.
void entegratoreYonlendir(const QString& programKlasoru, const SahteEntegrator& sahte);

// The operations called, in order, and the body of the last call of one.
QStringList islemler(const SahteEntegrator& sahte);
QByteArray sonGovde(const SahteEntegrator& sahte, const char* islem);

template <class Taban>
class GonderimFixture : public Taban {
protected:
    GonderimFixture()
    {
        entegratoreYonlendir(this->programFolder(), sahte);
        cari = this->addAccount(QStringLiteral("Doğu Enerji A.Ş."), QStringLiteral("1234567890"));
        this->addProduct(QStringLiteral("KLM-01"), QStringLiteral("Tükenmez Kalem"), 20, QStringLiteral("10"));
        this->addProduct(QStringLiteral("DFT-01"), QStringLiteral("Defter"), 20, QStringLiteral("25"));
        eskiShell = qv::platform::setShell(&kabuk);
        registerEdocsCommands();
    }
    ~GonderimFixture() override
    {
        EvrakNo_Son_Numara = nullptr;
        EBelge_Acilis = nullptr;
        qv::platform::setShell(eskiShell);
    }

    QStringList islemler() const { return qv::test::islemler(sahte); }
    QByteArray sonGovde(const char* islem) const { return qv::test::sonGovde(sahte, islem); }

    // Answers the number dialog with its proposal; returns what it proposed.
    void numaraVer(QString* oneri)
    {
        this->onModal(QStringLiteral("Frm_EvrakNo_Sec"), [oneri](QDialog& d) {
            auto& n = static_cast<TFrm_EvrakNo_Sec&>(d);
            *oneri = n.ed_evrakno->text();
            n.bt_ver->click();
        });
    }

    SahteEntegrator sahte;
    qv::platform::RecordingShell kabuk;
    qv::platform::Shell* eskiShell = nullptr;
    qint64 cari = 0;
    QStringList sorgular;
};

} // namespace qv::test

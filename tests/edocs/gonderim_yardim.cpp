/*
 * Builds the result XML that the fake integrator sends back, points the program's settings at that
 * server and searches the requests it recorded. The builders only join bytes and escape nothing,
 * so text passed in must already be valid XML.
 */
#include "tests/edocs/gonderim_yardim.h"

#include "platform/inifile.h"

#include <QDir>

namespace qv::test {

const QByteArray kHs = "xmlns:a=\"http://schemas.datacontract.org/2004/07/HizliWebApp.Services\"";

// With `kayitli` false the call still reports success, but the user list is empty.
QByteArray gibCevabi(bool kayitli)
{
    return "<GetGibUserListResult " + kHs + "><a:IsSucceeded>true</a:IsSucceeded><a:gibUserLists>"
           + (kayitli ? QByteArray("<a:GibUser><a:Alias>urn:mail:pk@alici.com</a:Alias><a:Identifier>1234567890"
                                   "</a:Identifier></a:GibUser>")
                      : QByteArray())
           + "</a:gibUserLists></GetGibUserListResult>";
}

QByteArray sonNumaraCevabi(const QByteArray& son)
{
    return "<GetLastInvoiceIdAndDateResult " + kHs + "><a:IsSucceeded>true</a:IsSucceeded><a:InvoiceId>" + son
           + "</a:InvoiceId></GetLastInvoiceIdAndDateResult>";
}

// `islem` and `cikti` become element names: "SendInvoiceModel" gives a SendInvoiceModelResult
// element wrapped around a:`cikti`.
QByteArray gonderimCevabi(const char* islem, const char* cikti, bool basarili, const QByteArray& mesaj,
                          const QByteArray& html)
{
    const QByteArray sonuc = QByteArray(islem) + "Result";
    return "<" + sonuc + " " + kHs + "><a:" + cikti + "><a:IsSucceeded>" + (basarili ? "true" : "false")
           + "</a:IsSucceeded><a:Message>" + mesaj + "</a:Message><a:HtmlContent>" + html + "</a:HtmlContent></a:"
           + cikti + "></" + sonuc + ">";
}

void entegratoreYonlendir(const QString& programKlasoru, const SahteEntegrator& sahte)
{
    qv::platform::IniFile ini(QDir(programKlasoru).filePath(QStringLiteral("Ayarlar/Entegrator.ini")));
    ini.writeString(QStringLiteral("SERVIS"), QStringLiteral("Adres"), sahte.adres());
    ini.writeString(QStringLiteral("SERVIS"), QStringLiteral("DuzHttp"), QStringLiteral("True"));
}

QStringList islemler(const SahteEntegrator& sahte)
{
    QStringList l;
    // The action arrives in quotes, so the part after the last slash is SendInvoiceModel" and
    // chopped(1) drops the closing quote.
    for (const auto& i : sahte.istekler())
        l << QString::fromLatin1(i.soapAction).section(u'/', -1).chopped(1);
    return l;
}

QByteArray sonGovde(const SahteEntegrator& sahte, const char* islem)
{
    const auto l = sahte.istekler();
    // Searching backwards finds the latest call first. The quote in the pattern ties the name to
    // the end of the action; without a match the body is empty.
    for (auto it = l.rbegin(); it != l.rend(); ++it)
        if (it->soapAction.endsWith(QByteArray(islem) + '"'))
            return it->govde;
    return {};
}

} // namespace qv::test

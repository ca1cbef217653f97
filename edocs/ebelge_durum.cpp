/*
 * Turns the numeric state codes of e-documents into the texts shown to the user. The sending state
 * has widely spaced codes and is looked up in a hash; the document state runs without gaps from 0
 * and indexes an array. Both tables are built once and only read afterwards, and both functions
 * fall back to the number itself for a code they don't know.
 */
#include "edocs/ebelge_durum.h"

#include <QHash>

#include <iterator>

namespace qv::edocs {

namespace {
// Blank text counts as empty too, so a column holding only spaces is treated like a null one.
bool bos(const QVariant& v)
{
    return !v.isValid() || v.isNull() || v.toString().trimmed().isEmpty();
}
} // namespace

QString gonderimDurumuMetni(const QVariant& kod)
{
    // The entries are found by key, so their order here has no meaning and a new code can go
    // anywhere. Keys must stay unique, since a QHash keeps one text per key.
    static const QHash<int, QString> metinler = {
        {0, QStringLiteral("GIB'e Gönderilecek")},
        {1, QStringLiteral("GIB'e Gönderildi")},
        {3, QStringLiteral("Gelen eFatura Aktarım")},
        {4, QStringLiteral("Gelen Fatura")},
        {10000, QStringLiteral("KUYRUKTA")},
        {14000, QStringLiteral("DÖKÜMAN İMZALANDI")},
        {1000, QStringLiteral("ZARF KUYRUĞA EKLENDİ")},
        {1100, QStringLiteral("ZARF İŞLENİYOR")},
        {1110, QStringLiteral("ZIP DOSYASI DEĞİL")},
        {1111, QStringLiteral("ZARF ID UZUNLUĞU GEÇERSİZ")},
        {1120, QStringLiteral("ZARF ARŞİVDEN KOPYALANAMADI")},
        {1130, QStringLiteral("ZIP AÇILAMADI")},
        {1131, QStringLiteral("ZIP BİR DOSYA İÇERMELİ")},
        {1132, QStringLiteral("XML DOSYASI DEĞİL")},
        {1133, QStringLiteral("ZARF ID VE XML DOSYASININ ADI AYNI OLMALI")},
        {1140, QStringLiteral("DOKUMAN AYRIŞTIRILAMADI")},
        {1141, QStringLiteral("ZARF ID YOK")},
        {1142, QStringLiteral("ZARF ID VE ZIP DOSYASI ADI AYNI OLMALI")},
        {1143, QStringLiteral("GEÇERSİZ VERSİYON")},
        {1150, QStringLiteral("SCHEMATRON KONTROL SONUCU HATALI")},
        {1160, QStringLiteral("XML SEMA KONTROLÜNDEN GEÇEMEDİ")},
        {1161, QStringLiteral("İMZA SAHİBİ TCKN VKN ALINAMADI")},
        {1162, QStringLiteral("İMZA KAYDEDİLEMEDİ")},
        {1163, QStringLiteral("GÖNDERİLEN ZARF SİSTEMDE DAHA ÖNCE KAYITLI OLAN BİR FATURAYI İÇERMEKTEDİR")},
        {1170, QStringLiteral("YETKİ KONTROL EDİLEMEDİ")},
        {1171, QStringLiteral("GÖNDERİCİ BİRİM YETKİSİ YOK")},
        {1172, QStringLiteral("POSTA KUTUSU YETKİSİ YOK")},
        {1175, QStringLiteral("İMZA YETKİSİ KONTROL EDİLEMEDİ")},
        {1176, QStringLiteral("İMZA SAHİBİ YETKİSİZ")},
        {1177, QStringLiteral("GEÇERSİZ İMZA")},
        {1180, QStringLiteral("ADRES KONTROL EDİLEMEDİ")},
        {1181, QStringLiteral("ADRES BULUNAMADI")},
        {1182, QStringLiteral("KULLANICI EKLENEMEDİ")},
        {1183, QStringLiteral("KULLANICI SİLİNEMEDİ")},
        {1190, QStringLiteral("SİSTEM YANITI HAZIRLANAMADI")},
        {1195, QStringLiteral("SİSTEM HATASI")},
        {1200, QStringLiteral("ZARF BAŞARIYLA İŞLENDİ")},
        {1210, QStringLiteral("DOKUMAN BULUNAN ADRESE GÖNDERİLEMEDİ")},
        {1215, QStringLiteral("DOKÜMAN GÖNDERİMİ BAŞARISIZ. TEKRAR GÖNDERME SONLANDI")},
        {1220, QStringLiteral("HEDEFTEN SİSTEM YANITI GELMEDİ")},
        {1230, QStringLiteral("HEDEFTEN SİSTEM YANITI BAŞARISIZ GELDİ")},
        {1300, QStringLiteral("BAŞARIYLA TAMAMLANDI")},
    };
    // An empty state reads as 0 and so shows "GIB'e Gönderilecek", unlike belgeDurumuMetni, which
    // returns an empty text for it.
    const int k = bos(kod) ? 0 : kod.toInt();
    // The second argument is the fallback: 1300 gives "BAŞARIYLA TAMAMLANDI", while 2 has no entry
    // and gives "2".
    return metinler.value(k, QString::number(k));
}

QString belgeDurumuMetni(const QVariant& kod)
{
    if (bos(kod))
        return QString();
    // The position in the list is the code, so a text may only be added at the end; one inserted
    // in the middle would shift the meaning of every code after it.
    static const char* const metinler[] = {
        "Taslak", "Test", "Belge Gönderim İptal", "Kuyrukta", "İşleniyor", "Hata", "GIB'e İletildi",
        "Kabul Edildi", "Cevap Bekliyor", "Reddedildi", "İade", "e-Arşiv İptal", "Otomatik Onaylandı",
        "Cevap İşleniyor", "Transfer Belge", "Cevap Verildi", "Cevap Verilmedi", "Cevap Başarılı", "İtiraz Edildi"};
    const int k = kod.toInt();
    // Both bounds are tested before indexing. The list has 19 texts: 7 gives "Kabul Edildi", 18
    // gives "İtiraz Edildi", and 19 or -1 shows as its number.
    if (k >= 0 && k < int(std::size(metinler)))
        return QString::fromUtf8(metinler[k]);
    return QString::number(k);
}

} // namespace qv::edocs

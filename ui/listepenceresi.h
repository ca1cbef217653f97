#pragma once

#include "data/numeric.h"
#include "ui/bildirimler.h"
#include "ui/pencere.h"

#include "data/datasetmodel.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QDialog>
#include <QElapsedTimer>
#include <QWidget>

#include <functional>
#include <limits>
#include <memory>
#include <vector>

class QComboBox;
class QDateEdit;
class QGridLayout;
class QLabel;
class QLayout;
class QLineEdit;
class QPushButton;
class QTableView;
class TTipKutusu;

namespace qv::platform {
class WindowKeys;
}

namespace qv::data {
class ArkaOkuma;
class Criteria;
class DataSet;
class DataSetFilterModel;
} // namespace qv::data

namespace qv::ui {

struct ListeTanimi {
    QString ad;          // the grid layout's file ("StokListe"); none kept when empty
    int kolonKaynak = 0; // the column chooser's code; 0 for none
    QString sayfa;       // the export's sheet
    QList<Aile> aileler; // changes that re-read the list
    QString anahtar = QStringLiteral("ID");
    // The whole work area, as the large lists have; a picker keeps its size.
    bool ekranaSigdir = true;
};

// What every list window is made of: criteria editors that narrow a query
// with bound values, the grid over the list's dataset fetched in batches,
// footer figures read from the database with one aggregate over the same
// criteria, the filter box, the column chooser, the stored layout, the export,
// the keys (F5 queries, Esc closes) and a re-read whenever a change notice of
// its families arrives. A list is its query, its columns and its criteria.
// Base is Pencere<QWidget> for a list of its own, DialogPencere<QDialog> for
// a modal list or a picker.
template <class Base>
class ListeTabani : public Base {
public:
    ~ListeTabani() override;

    data::DataSet* liste() const { return m_ds; }
    // The list's dataset, owned by the window under the name its code and
    // tests know it by; read-only, as a list's rows are edited in their own
    // windows. Returns it for the window's member.
    data::DataSet* listeyiAdlandir(const QString& ad);
    data::DataSetModel* model() const { return m_model; }
    QTableView* cxGrid1 = nullptr;

    // The list has a current row.
    bool hasRows() const;
    // The key of the current row.
    qint64 currentId() const;

    // Runs the query with the filled criteria.
    void Sorgula();
    // Runs it without any ("Kayıtların Tümünü Göster"); the criteria editors
    // keep what they hold for the next query.
    void Tumunu_Goster();
    // "Kayıt Filtrele": the filter box takes the focus; "Filtre İptal"
    // empties it and every fetched row shows again.
    void Kayit_Filtrele();
    void Filtre_Iptal();
    // Reads the list again on the same row; nothing while it was never run.
    void Listeyi_Yenile();
    void Excel_Aktar();
    void Kolon_Gizle_Goster();
    // The filter box's text hides the rows that show it in none of the
    // grid's visible columns; rows not fetched yet meet it as they arrive.
    void applyFilter();
    void updateFooter();
    // The running balance of a dataset row; invalid while the row is not
    // shown or the list has none.
    QVariant yuruyenBakiyeAt(int dsRow) const;

    void FormShow() override;
    void FormClose() override;

protected:
    using Tanim = ListeTanimi;
    ListeTabani(QWidget* parent, Qt::WindowFlags flags, data::DataSet* liste, ListeTanimi tanim);

    // The grid shows the list through this model (a subclass of the plain
    // one where cells need their own looks).
    void setModel(data::DataSetModel* model);

    // The model's columns of these fields show names (a product's, an
    // account's): each starts wide enough for a usual name to be read whole,
    // however many columns stand beside it. A width the user saved is still
    // restored over it at the show.
    void adKolonlari(const QStringList& alanlar);

    // The statement: "select <kolonlar> <kaynak> <where> <order>". The
    // footer's aggregate runs over `toplamKaynak` when given, else `kaynak`.
    void setSorgu(const QString& kolonlar, const QString& kaynak, std::function<QString()> siralama,
                  const QString& toplamKaynak = QString());

    // The source chosen again at each query from the conditions of that
    // query (a list that reads kept sums unless a condition needs the rows).
    void kaynakSecici(std::function<QString(const QString& where)> secici) { m_kaynakSecici = std::move(secici); }
    // A source with conditions of its own (criteria that narrow the rows
    // summed in a derived table, not the rows listed): its text and its
    // values, bound before the criteria's. Built again at each query.
    void degerliKaynak(std::function<std::pair<QString, QVariantList>()> kaynak) { m_degerliKaynak = std::move(kaynak); }
    // The footer's source chosen likewise: the joins its conditions need
    // and no more.
    void toplamKaynakSecici(std::function<QString(const QString& where)> secici)
    {
        m_toplamKaynakSecici = std::move(secici);
    }

    // The footer's figures over the rows of the whole statement, for a list
    // of groups: "select count(*), sum(..) from (<statement>)".
    void toplamlarSorgudan() { m_toplamSorgudan = true; }
    // The same, over a statement of the footer's own on the same criteria,
    // "select <kolonlar> <kaynak> <where> <sonu>" (the footer's source when
    // one is chosen): for a list whose shown columns need joins that its
    // figures do not.
    void toplamlarSorgudan(const QString& kolonlar, std::function<QString()> sonu)
    {
        m_toplamSorgudan = true;
        m_toplamKolonlar = kolonlar;
        m_toplamSonu = std::move(sonu);
    }

    // The footer's aggregate is read once the first screen is shown rather
    // than before it, for a list whose whole result may be very large; the
    // figures stay blank until then.
    void toplamlarEkrandanSonra() { m_toplamSonra = true; }
    // The same only for a result longer than its first batch: a short one
    // has its figures at once, a long one's aggregate would cost several
    // times its first screen.
    void toplamlarUzunsaSonra() { m_toplamUzunsaSonra = true; }

    // Criteria editors, each narrowing the query when filled.
    QLineEdit* metinKriteri(const char* name, int length, const QString& column);
    QComboBox* secimKriteri(const char* name, const QString& column,
                            std::function<QVariant(const QComboBox*)> anahtar = {});
    // A box the window made (a search box) as such a criterion.
    QComboBox* secimKriteri(QComboBox* box, const QString& column, std::function<QVariant(const QComboBox*)> anahtar);
    QDateEdit* tarihKriteri(const char* name);
    void tarihAraligi(QDateEdit* from, QDateEdit* to, const QString& column);
    // A check-combo of kinds whose ticked tags are kept in `secim` (" 70,74",
    // a blank alone for none), rebuilt each time its drop-down closes.
    TTipKutusu* tipKriteri(const char* name, const QString& column, QString* secim);
    // A condition of the window's own.
    void kriter(std::function<void(data::Criteria&)> ekle);
    // Empties the text and choice criteria.
    void kriterleriTemizle();

    // A footer's figure, right-aligned.
    QLabel* altEtiket(const char* name);
    // A criterion in a grid of criteria: its caption in the first cell of
    // the column pair `kolon`, its editors side by side in the second, the
    // first one taking the room.
    void kriterYeri(QGridLayout* izgara, int satir, int kolon, const QString& baslik, const QList<QWidget*>& editorler);
    void kriterYeri(QGridLayout* izgara, int satir, int kolon, const QString& baslik, QWidget* editor,
                    QWidget* ikinci = nullptr)
    {
        kriterYeri(izgara, satir, kolon, baslik, ikinci ? QList<QWidget*>{editor, ikinci} : QList<QWidget*>{editor});
    }
    // The usual list window, top to bottom: `ust` (a caption, a hint), the
    // criteria with `yan` (the query buttons) at their right, the filter box
    // when the list has one, the grid, the footer (the first label at the
    // left, the others at the right) and the button row; `sol`, when given,
    // stands at the left of the filter box, grid and footer (a tree of kinds).
    void listeDuzeni(const QList<QWidget*>& ust, QLayout* kriterler, const QList<QWidget*>& yan,
                     const QList<QLabel*>& altlar, QLayout* dugmeler, QWidget* sol = nullptr);

    QLineEdit* filtreKutusu(const char* name);
    // The button F5 clicks, while it is enabled.
    void sorguDugmesi(QPushButton* button);
    // The row count and the sums of the footer, each in its label.
    using Bicim = std::function<QString(const data::Numeric&)>;
    void kayitSayisi(QLabel* label, Bicim bicim);
    void toplam(const QString& ifade, const QString& alan, QLabel* label, Bicim bicim);
    // A row of buttons that wraps where the screen is narrow, the closing
    // button at its right.
    QLayout* dugmeSatiri(const QList<QPushButton*>& dugmeler, QPushButton* kapat = nullptr);
    // Keys of the window's own (Insert, a pick list).
    platform::WindowKeys* tuslar() const { return m_keys; }
    // Enter in the grid.
    void gridEnter(std::function<void()> action) { m_enter = std::move(action); }

    // Rows in a colour of their own (none: the grid's), kept in the selected
    // row by its focused cell only. The model must be a KodluModel.
    void satirRengi(std::function<QColor(int dsRow)> renk);

    // A running balance over the rows as the grid shows them, in its order
    // and after the filter box: a row's figure is the sum of `deger` of
    // every shown row from the first one down to it. The model's column
    // `kolon` shows it (through yuruyenBakiyeAt); the filter box does not
    // search that column, whose texts follow from the filter.
    void yuruyenBakiye(int kolon, std::function<data::Numeric(int dsRow)> deger);

    // After every query and re-read.
    virtual void listeDegisti() {}

    // The last query's source with its conditions ("from ... where ...") and
    // their values, for work over the very rows listed (an insert ... select).
    QString sonKaynak() const { return m_kaynak + m_where; }
    const QVariantList& sonDegerler() const { return m_degerler; }

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Toplam {
        QString ifade;
        QString alan;
        QLabel* label;
        Bicim bicim;
    };
    void sorgula(bool kriterli);
    void sorguTamam();
    QString toplamSorgusu() const;
    void toplamlariOku();
    // The rows not fetched or not matched yet, taken a slice at a time while
    // a filter is set, the window going on between the slices; `sirada`: a
    // turn that follows the last one's.
    void arkadaAl(bool sirada = false);
    // The next slice in a turn of its own, when there is one to take.
    void arkadaDevam();

    data::DataSet* m_ds;
    ListeTanimi m_tanim;
    data::DataSetModel* m_model = nullptr;
    data::DataSetFilterModel* m_gorunen = nullptr;
    bool m_tumunuAliyor = false;
    bool m_arkadaAliyor = false;
    platform::WindowKeys* m_keys = nullptr;
    QLineEdit* m_filtre = nullptr;
    QString m_kolonlar;
    QString m_kaynak;
    QString m_toplamKaynak;
    std::function<QString(const QString&)> m_kaynakSecici;
    std::function<QString(const QString&)> m_toplamKaynakSecici;
    std::function<std::pair<QString, QVariantList>()> m_degerliKaynak;
    std::function<QString()> m_siralama;
    QList<std::function<void(data::Criteria&)>> m_kriterler;
    QList<QLineEdit*> m_metinler;
    QList<QComboBox*> m_secimler;
    // The kind boxes, cut off from the window before its subclass's members
    // (where their choice is kept) are gone and the boxes die with it.
    QList<QPointer<QObject>> m_tipKutulari;
    QString m_where;
    QString m_sql;
    bool m_toplamSorgudan = false;
    QString m_toplamKolonlar;
    std::function<QString()> m_toplamSonu;
    bool m_toplamSonra = false;
    bool m_toplamUzunsaSonra = false;
    // Queries run since the window was made: a footer read later belongs to
    // the last one only.
    int m_sorguNo = 0;
    bool m_toplamBekliyor = false;
    // A long result's footer being read beside the window.
    std::unique_ptr<data::ArkaOkuma> m_toplamOkuma;
    QVariantList m_degerler;
    QLabel* m_sayiLabel = nullptr;
    Bicim m_sayiBicim;
    QList<Toplam> m_toplamlar;
    QVariantList m_dbToplamlar;
    std::function<void()> m_enter;
    int m_bakiyeKolon = -1;
    std::function<data::Numeric(int)> m_bakiyeDeger;
    // Running balances of the shown rows from the first one, computed as far
    // as a row was asked for; emptied when the shown rows change before its end.
    mutable QList<data::Numeric> m_bakiyeler;
    // The filtered footer's sums over the rows of the list up to
    // m_toplananSatir, while only rows at the end have arrived since.
    std::vector<data::Numeric> m_filtreToplamlari;
    int m_toplananSatir = 0;
    bool m_filtreToplamGecerli = false;
    // Each footer sum's figure of every row read so far, in units of one
    // scale: a keystroke sums them without reading the rows again. Four
    // bytes a row while every figure fits in them, as a list's mostly do,
    // eight from the first that does not.
    class SatirTutarlari {
    public:
        int olcek = 0;
        std::size_t size() const { return m_genis ? m_sekiz.size() : m_dort.size(); }
        qint64 operator[](std::size_t i) const { return m_genis ? m_sekiz[i] : qint64(m_dort[i]); }
        void resize(std::size_t n) { m_genis ? m_sekiz.resize(n) : m_dort.resize(n); }
        void set(std::size_t i, qint64 birim)
        {
            if (!m_genis && (birim < std::numeric_limits<qint32>::min() || birim > std::numeric_limits<qint32>::max())) {
                m_sekiz.assign(m_dort.begin(), m_dort.end());
                std::vector<qint32>().swap(m_dort);
                m_genis = true;
            }
            if (m_genis)
                m_sekiz[i] = birim;
            else
                m_dort[i] = qint32(birim);
        }
        void sikistir()
        {
            m_dort.shrink_to_fit();
            m_sekiz.shrink_to_fit();
        }

    private:
        bool m_genis = false;
        std::vector<qint32> m_dort;
        std::vector<qint64> m_sekiz;
    };
    std::vector<SatirTutarlari> m_satirTutarlari;
    // Rows [ilk, son) read again, or with ilk < 0 the rows up to son not read yet.
    void satirTutarlariniOku(int ilk, int son);
    // What a row of the background fetch has cost so far, in ns; 0: not known.
    double m_satirNs = 0;
    // The background's clock, when its last slice ended and what the window
    // has done between slices, in ns.
    QElapsedTimer m_saat;
    qint64 m_turSonuNs = 0;
    double m_tepkiNs = 0;
};

// How long a turn of the filter's background fetch may take, in ms; a
// negative value sets it back to its own (tests take one batch a turn with 0).
void arkaPlanDilimi(qint64 ms);
// How long a keystroke in a filter box may fold rows not folded yet before
// the rest wait for the background, in ms; negative sets it back (tests
// leave every such row to the background with 0).
void tusDilimi(qint64 ms);

// A list's grid whose columns may show a text of their own for a value
// (kinds and codes by name), or for a row (a figure computed from the rows,
// under a field the result does not have). The export writes those texts.
class KodluModel : public data::DataSetModel {
public:
    using Metin = std::function<QString(int dsRow, const QVariant& deger)>;
    using DataSetModel::DataSetModel;

    void metin(const QString& field, Metin metin, Qt::Alignment hiza = Qt::AlignLeft);
    // A row's font colour; an invalid colour leaves the grid's.
    void satirRengi(std::function<QColor(int dsRow)> renk) { m_renk = std::move(renk); }
    QVariant data(const QModelIndex& index, int role) const override;

private:
    std::function<QColor(int)> m_renk;
    struct Kolon {
        Metin metin;
        Qt::Alignment hiza;
    };
    QHash<QString, Kolon> m_metinler;
};

extern template class ListeTabani<Pencere<QWidget>>;
extern template class ListeTabani<DialogPencere<QDialog>>;

// A list in a window of its own.
class ListePenceresi : public ListeTabani<Pencere<QWidget>> {
    Q_OBJECT
public:
    ~ListePenceresi() override;

protected:
    ListePenceresi(QWidget* parent, data::DataSet* liste, Tanim tanim);
};

// A list in a modal dialog: a picker, a list opened over another window.
class ListeDiyalogu : public ListeTabani<DialogPencere<QDialog>> {
    Q_OBJECT
public:
    ~ListeDiyalogu() override;

protected:
    ListeDiyalogu(QWidget* parent, data::DataSet* liste, Tanim tanim);
};

} // namespace qv::ui

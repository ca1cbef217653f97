#pragma once

class QWidget;

namespace qv::data {
class DataSet;
}
namespace qv::shell {
struct BelgeAilesi;
}

// What the parts of a document window (the line grid, the pull-in of
// waybills and orders, the line tools) ask of the window they sit in. The
// document frame answers for its family; a window overrides what its own
// editors and tabs change.
class BelgeHostu {
public:
    virtual ~BelgeHostu() = default;

    // The window, the parent of what a part opens.
    virtual QWidget* pencere() = 0;
    virtual const qv::shell::BelgeAilesi& aile() const = 0;
    // Header (the document is its current row) and lines, shared datasets
    // of the company data module inside the document transaction.
    virtual qv::data::DataSet* baslik() const = 0;
    virtual qv::data::DataSet* satirlar() const = 0;
    virtual int tipi() const = 0;
    virtual int girisCikis() const = 0;
    // Viewing only: nothing may be changed.
    virtual bool saltOkunur() const = 0;

    // The account is needed: "Cari Hesap Seçiniz." and the account editor
    // gets the focus when there is none.
    virtual bool cariVar() = 0;
    // The editor that gets the focus when the account is missing.
    virtual QWidget* cariEditoru() = 0;
    // Lines from waybills or orders fix the account.
    virtual void cariKilitle(bool kilitli) = 0;

    // The VAT summary and the account balance read again, where the family
    // has them.
    virtual void kdvOzetiniAc() = 0;
    virtual void bakiyeyiAc() = 0;
    // A cell of the current line changed: the line handshake.
    virtual void satirDegisti() = 0;
    // The header's editors re-read after a part changed its row.
    virtual void basligiGoster() = 0;
    virtual void ilkSekmeyiGoster() = 0;

    // One part changed what another shows: every line was re-read behind
    // the line grid; a waybill came back to the pending list.
    virtual void satirlarYenilendi() = 0;
    virtual void bekleyenlerDegisti() = 0;

    // The family's own rules for its lines. Whether the current line may be
    // deleted (a refusal tells the user itself); whether the header fixes
    // the account beside the lines taken from other documents.
    virtual bool satirSilinebilir() { return true; }
    virtual bool cariBaslikKilidi() { return false; }

    // How lines came in through the line panel's buttons.
    enum class SatirGirisi { Secici, Barkod, HizliUrun };
    // The line entry the panel opened has returned; the window follows up
    // on what its family's lines change (the waybill's account lock).
    virtual void satirlarEklendi(SatirGirisi) {}
    // An own line was deleted (one not taken from a waybill): the lines are
    // re-read and the totals that follow them reopened.
    virtual void satirSilindi();
};

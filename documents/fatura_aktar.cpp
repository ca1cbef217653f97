#include "documents/fatura_aktar.h"

#include "documents/fatura.h"

#include <QWidget>

TFaturaAktarim::TFaturaAktarim(TFrm_Fatura* fatura) : QObject(fatura), m_fatura(fatura)
{
    tab_irsaliyeler = new QWidget(fatura);
    tab_bagli = new QWidget(fatura);
    tab_siparisler = new QWidget(fatura);
}

TFaturaAktarim::~TFaturaAktarim() = default;
void TFaturaAktarim::sekmeGosterildi(QWidget*) {}
void TFaturaAktarim::FormShow() {}
void TFaturaAktarim::FormClose() {}
void TFaturaAktarim::listeleriYenile() {}

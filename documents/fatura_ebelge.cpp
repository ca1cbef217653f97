#include "documents/fatura_ebelge.h"

#include "documents/fatura.h"

TFaturaEBelge::TFaturaEBelge(TFrm_Fatura* fatura) : QWidget(fatura), m_fatura(fatura) {}
TFaturaEBelge::~TFaturaEBelge() = default;
void TFaturaEBelge::sekmeGosterildi() {}
void TFaturaEBelge::FormShow() {}
void TFaturaEBelge::FormClose() {}

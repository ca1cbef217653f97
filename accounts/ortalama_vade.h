#pragma once

#include <QDate>
#include <QList>
#include <optional>

// One item of the average due date worksheet and what the calculation
// gives it.
struct VadeKalemi {
    QDate vade;                 // empty: left out of the average
    std::optional<double> tutar; // empty: counts nothing
    std::optional<int> gun;     // days from the transaction date; empty without a due date
    double valor = 0;           // its share of the average days
    double valorTutar = 0;      // the amount less the interest of its share
};

struct OrtalamaVade {
    double gun = 0;  // "Ort. Valör Gün :"
    QDate tarih;     // "Ort. Valör Tarihi :"
};

// The weighted average due date of the items from the transaction date, and
// each item's days, share and discounted amount at the monthly interest rate
// in per cent (none when not above zero). An item without a due date is
// left out, rather than counted as due on day zero of the calendar.
OrtalamaVade ortalamaVadeHesapla(QList<VadeKalemi>& kalemler, const QDate& islemTarihi, std::optional<double> aylikFaiz);

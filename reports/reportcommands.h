#pragma once

// The main window's management, profit and loss, BA/BS and monthly VAT
// commands.
void registerManagementReports();

// "Kdv İcmal": the monthly VAT summary of the current year ("Rp74.fr3"),
// "Kayıt bulunamadı." for a year without invoices.
void Kdv_Icmal();

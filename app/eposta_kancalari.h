#pragma once

// The e-mail form reached from the e-document lists' hook and from the
// "E-Posta" buttons of the invoice and waybill lists.
void registerEposta();

#pragma once

#include "ui/tanimpenceresi.h"

// The window a stock definitions window opens over: the modal window that
// asked for it, else the main window.
QWidget* tanimUstPencere();

// A stock definitions window: adding and deleting ask their rights.
TFrm_Tanim_Liste::Ayar stokTanimi(const char* nesne, const QString& baslik, qv::data::DataSet* ds, bool ustte);

// The openers: nothing while the window is open, else a new one over
// tanimUstPencere(), shown modally.
template <class T>
void stokTanimAc(T* const& acik)
{
    qv::ui::tekModalAc<T>(acik, tanimUstPencere());
}

#pragma once

// The till's line dialogs, held sales and discounts set into its hooks.
void registerTillDialogs();

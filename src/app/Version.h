#pragma once
// The title label of the About window; the main window's title begins with it.
#define ZORVIK_TITLE_LABEL "Зорвик v4.5 от 17.04.2012 г."
#define ZORVIK_PRODUCT_NAME "Зорвик"

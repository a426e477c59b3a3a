#pragma once

namespace lumo {

class GridSearch;
class LookupPopup;

// F3 and F4 re-read the picker's rows ascending and descending by the current column, F5 and F6
// go to the first and last row, whichever search the picker uses: the digit search leaves these
// keys to its owner.
void installPickerKeys(GridSearch *search);
void installPickerKeys(LookupPopup *popup);

} // namespace lumo

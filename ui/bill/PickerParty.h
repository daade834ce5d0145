#pragma once

// The party (and a settlement's direction) whose documents a picker lists: the bill's, held
// by the picker. Once the picker was shown, a change makes it read its rows again at once.
struct TPickerParty
{
    int id = 0;
    int sign = 1; // 1 or -1
    bool shown = false;

    // Held when shown; its rows are read then.
    void Show(int partyId, int direction = 1)
    {
        id = partyId;
        sign = direction < 0 ? -1 : 1;
        shown = true;
    }
    // Held; true when the shown picker has to read its rows again.
    bool Follow(int partyId, int direction = 1)
    {
        direction = direction < 0 ? -1 : 1;
        if (partyId == id && direction == sign)
            return false;
        id = partyId;
        sign = direction;
        return shown;
    }
};

// Another program's screen on the host: whatever a program started on the
// device prints becomes a full-screen card in front of the Today screen,
// titled by its first line, until it is dismissed by a tap (or a script).
// Then the Today screen comes to the front again, so the item sees the
// foreground change it would see on the device. Headless, the card's text
// also goes to standard output.
//
// A card for a new item (the companion's "Saved as 0x..." line) takes a
// subject: typed text replaces "New task" / "New appointment", Enter saves it
// and closes the card, Escape deletes the new item and closes the card.
//
// Program output arrives on a platform thread; it is handed to the host's
// thread through a message to a hidden window, so every card is made,
// painted and dismissed on the host's thread.
#pragma once

#include <string>
#include <vector>

class TodayHost;

enum class CardEcho { None, StandardOutput };

struct ShownCard {
    std::string program;  // device path as started
    std::string text;
};

// Installs the program output sink; Stop removes it and closes the cards.
void StartProgramCards(TodayHost& host, CardEcho echo);
void StopProgramCards();
// Cards still open, newest last.
int OpenCardCount();
// Closes the newest card; false when none is open.
bool DismissCard();
// The cards shown since the last call.
std::vector<ShownCard> TakeShownCards();
// Subject editing of the newest card: false when it is not a new item's card.
bool TypeIntoCard(const std::u16string& text);
enum class CardKey { Enter, Escape, Backspace };
bool PressCardKey(CardKey key);

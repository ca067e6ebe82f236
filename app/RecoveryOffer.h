#pragma once

class CProjectDocument;
class QWidget;

// At start-up, after the project's load: when a recovery copy of it is newer than the file,
// asks once whether to take it up. "Ja" loads the copy in the project's place, its changes
// unsaved (the file itself stays as it is until "Speichern"), with an empty history; "Nein"
// deletes the copy. True when the copy was taken up.
bool OfferRecovery(CProjectDocument& document, QWidget* window);

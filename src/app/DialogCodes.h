#pragma once
// The codes the main window and its dialogs hand each other.
namespace zorvik {

// What the payroll commands open the amount window for, and how the clerk left it.
enum class AmountUse { Adding = 1, Changing = 3 };
enum class AmountAnswer { Cancelled = 0, Accepted = 1, Skipped = 2 };
// What the list files window shows.
enum class ListsShown { Lists = 0, Archive = 1 };
// How the clerk left the payment order window.
enum class OrderAnswer { Cancelled = 0, Confirmed = 1 };
// What the folder chooser is shown for (set on TForm2).
enum class ChooserPurpose { ListsFolder = 0, SigningProgram = 1, SaveForBank = 2 };

}  // namespace zorvik

#pragma once
// The start-up repair of Cyrillic display: when a code-page table entry of the local machine is
// still at its default, every Western, Greek, Turkish and Hebrew code page is pointed at the
// Cyrillic table and the font substitutes are set to the Cyrillic character set.
namespace zorvik {

class Registry;
class Prompter;

// Returns true when the repair ran (and asked for a restart).
bool repairCodePages(Registry& registry, Prompter& prompter);

}  // namespace zorvik

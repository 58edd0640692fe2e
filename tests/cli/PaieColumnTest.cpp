// The taxable column of a dropped payroll file, from its header line.
#include <gtest/gtest.h>

#include <string>

#include "cli/PaieColumn.h"

namespace {

// The chosen name, or "?" and the names that tie ("?" alone: none qualifies).
std::string Choice(const std::string& file) {
    // Both index and tied are positions in this same list, so the names must outlive the choice.
    const std::vector<std::string> names = cli::HeaderNames(file, true);
    const cli::PaieColumn choice = cli::ChoosePaieColumn(names);
    if (choice.index != cli::PaieColumn::kNone)
        return names[choice.index];
    // Tied names follow in the order the choice lists them, so a row's wanted text also fixes that
    // order.
    std::string text = "?";
    for (std::size_t i : choice.tied)
        text += " " + names[i];
    return text;
}

TEST(PaieColumn, HeaderToColumnOrQuestion) {
    // The rows pin a ranking: a taxable name beats a plain Salaire or Montant, while negated,
    // exempt, gross, base and net names do not count at all. Two names of equal rank are a
    // question, never a guess, as with Salaire and Montant, though either one alone wins.
    const struct {
        // A literal is split after \xa0 because a hex escape would swallow the digits that follow
        // it.
        const char* file;
        // Always UTF-8, even where the file has single-byte accents; decomposed accents stay
        // decomposed.
        const char* want;
    } cases[] = {
        {"Matricule;Nom;Salaire imposable;IRG\n1;A;50000;0\n", "Salaire imposable"},
        {"Nom;Indemnit\xc3\xa9 non imposable;Salaire imposable\n", "Salaire imposable"},
        {"Nom;Indemnit\xc3\xa9 non imposable\n", "?"},
        {"Nom;Prime non-imposable;Montant\n", "Montant"},
        {"Nom;NonImposable;Salaire\n", "Salaire"},
        {"Nom;Hors imposable;Salaire\n", "Salaire"},
        {"Nom;Brut imposable;Base imposable;Net imposable;Salaire\n", "Salaire"},
        {"Nom;Montant exon\xc3\xa9r\xc3\xa9;Salaire\n", "Salaire"},
        {"Nom;ASSIETTE IRG;Salaire\n", "ASSIETTE IRG"},
        {"Nom;R\xc3\xa9mun\xc3\xa9ration IMPOSABLE\n", "R\xc3\xa9mun\xc3\xa9ration IMPOSABLE"},
        {"Nom;Re\xcc\x81mune\xcc\x81ration imposable\n", "Re\xcc\x81mune\xcc\x81ration imposable"}, // decomposed accents
        {"Nom;R\xe9mun\xe9ration imposable;IRG\r\n1;B\xe9nali;45\xa0" "250,75;0\r\n", "R\xc3\xa9mun\xc3\xa9ration imposable"},
        {"\xef\xbb\xbf\nNom,\"Salaire, imposable\",IRG\n", "Salaire, imposable"}, // BOM, blank line, quotes
        {"Nom;Salaire imposable;Assiette\n", "? Salaire imposable Assiette"},
        {"Nom;Salaire;Montant\n", "? Salaire Montant"},
        {"Nom;Salaire de base;Salaire net;Salaire brut\n", "?"},
        {"Nom;Salaire mensuel\n", "?"},
        {"1001;Ali;50000\n", "?"},
        {"", "?"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Choice(c.file), c.want) << c.file;
}

} // namespace

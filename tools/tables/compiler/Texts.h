#pragma once

#include "tables/compiler/SourceTable.h"

namespace Pack {

/// The texts of content/texts/. They become the table `Language`, whose cells refer to the entries of the text bank.
class Texts {
public:
    Texts();

    /// The columns are id, en and zh, and optionally th, which is otherwise en, and hk and tw, which are otherwise zh.
    void ReadCsv(const std::string& file, std::string_view content, Faults& faults);

    /// Notes each text that lacks English or Chinese, and each whose braces are not the placeholders of a format:
    /// "{0}", "{1:f2}", "{0,-6}", or "{{" and "}}" for a brace of its own.
    void CheckComplete(Faults& faults) const;

    /// Adds a row for each text to `language`, and returns the bank's file.
    std::string MakeBank(SourceTable& language, Faults& faults) const;

private:
    SourceTable m_texts;
};

} // namespace Pack

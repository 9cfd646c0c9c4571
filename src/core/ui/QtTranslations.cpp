/*
 * A QTranslator that answers each lookup from Qt's own qtbase translations for whatever language
 * is current at the moment of the call. LanguageCodeOfId turns the message table's language id
 * into a code. ForCurrentLanguage finds or loads that code's translator in a mutex-guarded cache,
 * and translate hands the lookup on to it. An empty answer lets Qt keep its English source text.
 */
#include "core/ui/QtTranslations.h"

#include <QLibraryInfo>

#include <array>
#include <mutex>
#include <utility>

#include "core/GMA.h"

namespace kv {

// A linear search of the 17 pairs: id 7 gives "de", while id 13 is not listed and gives "".
std::string LanguageCodeOfId(int languageId)
{
    // The primary language ids the language files use.
    static constexpr std::array<std::pair<int, const char*>, 17> kCodes{{
        {5, "cs"}, {6, "da"}, {7, "de"}, {8, "el"}, {9, "en"}, {10, "es"}, {11, "fi"}, {12, "fr"}, {14, "hu"},
        {16, "it"}, {17, "ja"}, {19, "nl"}, {20, "nb"}, {21, "pl"}, {22, "pt"}, {25, "ru"}, {29, "sv"},
    }};
    for (const auto& [id, code] : kCodes)
        if (id == languageId)
            return code;
    return {};
}

TQtTranslations::TQtTranslations(QObject* parent) : QTranslator(parent) {}

TQtTranslations::~TQtTranslations() = default;

const QTranslator* TQtTranslations::ForCurrentLanguage() const
{
    const TGMA& gma = GMA();
    const std::string code = LanguageCodeOfId(gma.LanguageId(gma.CurrentLanguage()));
    // Qt's texts are English already.
    if (code.empty() || code == "en")
        return nullptr;
    // Qt asks for texts from worker threads too.
    const std::lock_guard<std::mutex> lock(m_mutex);
    auto found = m_loaded.find(code);
    // A failed load is stored as a null entry too, so a language without a Qt file is not searched
    // for again at every lookup.
    if (found == m_loaded.end()) {
        auto translator = std::make_unique<QTranslator>();
        if (!translator->load(QStringLiteral("qtbase_") + QString::fromStdString(code),
                              QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
            translator.reset();
        found = m_loaded.emplace(code, std::move(translator)).first;
    }
    return found->second.get();
}

QString TQtTranslations::translate(const char* context, const char* sourceText, const char* disambiguation,
                                   int n) const
{
    const QTranslator* t = ForCurrentLanguage();
    // With no translator the empty QString tells Qt there is no translation, so the English text
    // stands.
    return t ? t->translate(context, sourceText, disambiguation, n) : QString();
}

} // namespace kv

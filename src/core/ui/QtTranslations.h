#pragma once

#include <QTranslator>

#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace kv {

// Qt's own texts (the colour, file and print dialogs, the standard buttons)
// in the program's current language: every lookup asks Qt's translations
// of the language current at that moment, so a language switch needs no
// reinstalling. A language Qt has no translation for stays English. Its
// owner installs it on the application (QCoreApplication::installTranslator);
// it leaves the application when it goes.
class TQtTranslations final : public QTranslator {
public:
    explicit TQtTranslations(QObject* parent = nullptr);
    ~TQtTranslations() override;

    QString translate(const char* context, const char* sourceText, const char* disambiguation = nullptr,
                      int n = -1) const override;
    bool isEmpty() const override { return false; }

private:
    const QTranslator* ForCurrentLanguage() const;

    // Loaded on first use; none where Qt has no file for the language.
    mutable std::map<std::string, std::unique_ptr<QTranslator>> m_loaded;
    mutable std::mutex m_mutex;
};

// The ISO 639-1 code of a language by its id in the message table ("de"
// for 7), or "" for an id without one.
std::string LanguageCodeOfId(int languageId);

} // namespace kv

#include "display/announce/TextToSpeechConnection.h"

#include <QLocale>
#include <QStringList>
#include <QTextToSpeech>
#include <locale.h>

QString MissingLocales(const std::function<QByteArray(const char*)>& environment) {
  // As setlocale(LC_ALL, "") reads them: LC_ALL over everything, else each category's own
  // variable, else LANG.
  static constexpr const char* kCategories[] = {"LC_CTYPE",   "LC_NUMERIC",   "LC_TIME",        "LC_COLLATE",
                                                "LC_MONETARY", "LC_MESSAGES", "LC_PAPER",       "LC_NAME",
                                                "LC_ADDRESS", "LC_TELEPHONE", "LC_MEASUREMENT", "LC_IDENTIFICATION"};
  QStringList missing;
  const auto check = [&](const char* name, const QByteArray& value) {
    if (locale_t found = newlocale(LC_ALL_MASK, value.constData(), locale_t(0))) {
      freelocale(found);
      return;
    }
    missing << QString::fromLatin1(name) + QLatin1Char('=') + QString::fromLocal8Bit(value);
  };
  if (const QByteArray all = environment("LC_ALL"); !all.isEmpty()) {
    check("LC_ALL", all);
    return missing.join(QStringLiteral(", "));
  }
  bool langRead = false;
  for (const char* category : kCategories) {
    const QByteArray value = environment(category);
    if (value.isEmpty()) {
      langRead = true;
    } else {
      check(category, value);
    }
  }
  if (const QByteArray lang = environment("LANG"); langRead && !lang.isEmpty()) check("LANG", lang);
  return missing.join(QStringLiteral(", "));
}

namespace {

class TextToSpeechConnection final : public SpeechConnection {
 public:
  TextToSpeechConnection() : tts_(std::make_unique<QTextToSpeech>()) {
    if (tts_->state() == QTextToSpeech::Error) {
      fault_ = {SpeechFaultKind::NoEngine, errorDetail()};
      return;
    }
    chooseVoice();
    // The speech library reports from a thread of its own; with the engine as the context, its
    // reports reach us on the engine's thread, and none after the engine is gone.
    QObject::connect(tts_.get(), &QTextToSpeech::stateChanged, tts_.get(), [this](QTextToSpeech::State state) {
      if (!stateChanged) return;
      if (state == QTextToSpeech::Speaking) {
        stateChanged(State::Speaking);
      } else if (state == QTextToSpeech::Ready) {
        stateChanged(State::Ready);
      } else if (state == QTextToSpeech::Error) {
        stateChanged(State::Error);
      }
    });
  }

  bool canSpeak() const override { return canSpeak_; }
  SpeechFault fault() const override { return fault_; }
  void say(const QString& text) override { tts_->say(text); }
  void stop() override { tts_->stop(); }

  // What the engine says went wrong, and a locale of the environment that this machine lacks:
  // speech-dispatcher does not start under one ("setlocale: No such file or directory").
  QString errorDetail() const override {
    QString detail = tts_->errorString();
    if (detail.isEmpty()) detail = QStringLiteral("음성 엔진이 오류를 알렸습니다");
    const QString missing = MissingLocales();
    if (!missing.isEmpty()) detail += QStringLiteral(" (이 컴퓨터에 없는 로캘: ") + missing + QLatin1Char(')');
    return detail;
  }

 private:
  // A Korean voice where there is one; otherwise the engine's own choice speaks, and without any
  // voice nothing can.
  void chooseVoice() {
    const QList<QLocale> locales = tts_->availableLocales();
    for (const QLocale& locale : locales) {
      if (locale.language() == QLocale::Korean) {
        tts_->setLocale(locale);
        canSpeak_ = true;
        return;
      }
    }
    if (locales.isEmpty() || tts_->availableVoices().isEmpty()) {
      fault_ = {SpeechFaultKind::NoVoice, QStringLiteral("음성이 하나도 없어 읽지 않습니다")};
      return;
    }
    canSpeak_ = true;
    fault_ = {SpeechFaultKind::NoVoice,
              tts_->locale().name() + QStringLiteral(" 음성(") + tts_->voice().name() + QStringLiteral(")으로 읽습니다")};
  }

  std::unique_ptr<QTextToSpeech> tts_;
  bool canSpeak_ = false;
  SpeechFault fault_;
};

}  // namespace

std::unique_ptr<SpeechConnection> ConnectTextToSpeech() {
  if (QTextToSpeech::availableEngines().isEmpty()) return nullptr;
  return std::make_unique<TextToSpeechConnection>();
}

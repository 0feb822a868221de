#pragma once
// Answers the programs' dialogs through their seams, as a user would, without
// looking for windows: the messages are taken from the one message sink,
// recorded and answered with OK; a modal window is handed over once it is up.

#include "platform/windowservices.h"

#include <QWidget>
#include <functional>
#include <string>
#include <vector>

struct TShownMessage {
    TMsgDlgType Kind;
    std::string Text;
};

// While it lives, every message is recorded instead of shown; then the sink
// it found is back.
class TMessageRecorder {
public:
    TMessageRecorder()
        : FFound(SetMessageSink([this](TMsgDlgType Kind, const std::string& Text) {
              Shown.push_back({Kind, Text});
          })) {}
    ~TMessageRecorder() { SetMessageSink(std::move(FFound)); }
    TMessageRecorder(const TMessageRecorder&) = delete;
    TMessageRecorder& operator=(const TMessageRecorder&) = delete;

    std::vector<std::string> Texts() const {
        std::vector<std::string> T;
        for (const TShownMessage& S : Shown)
            T.push_back(S.Text);
        return T;
    }

    std::vector<TShownMessage> Shown;

private:
    TMessageSink FFound;
};

// While it lives, every modal window is answered once it is up: by Answer,
// or else closed. Modals holds their object names in order.
class TModalAnswerer {
public:
    explicit TModalAnswerer(std::function<void(QWidget*)> Answer = {})
        : FAnswer(std::move(Answer)) {
        Arm();
    }
    ~TModalAnswerer() { OnNextModal({}); }
    TModalAnswerer(const TModalAnswerer&) = delete;
    TModalAnswerer& operator=(const TModalAnswerer&) = delete;

    std::vector<std::string> Modals;

private:
    void Arm() {
        OnNextModal([this](QWidget* W) {
            Modals.push_back(W->objectName().toStdString());
            Arm();
            if (FAnswer)
                FAnswer(W);
            else
                W->close();
        });
    }
    std::function<void(QWidget*)> FAnswer;
};

/*
 * Shows core's questions and messages as a modal QMessageBox. The message kind picks the icon, the
 * button set maps to standard buttons, and the button pressed maps back to an Answer.
 */
#include "ui/platform/QtPrompter.h"

#include <QApplication>
#include <QMessageBox>

#include "ui/platform/QtText.h"

namespace kv {

namespace {

QMessageBox::Icon IconOf(MessageKind kind) {
    switch (kind) {
    case MessageKind::Error:
        return QMessageBox::Critical;
    case MessageKind::Warning:
        return QMessageBox::Warning;
    case MessageKind::Question:
        return QMessageBox::Question;
    case MessageKind::Information:
        return QMessageBox::Information;
    case MessageKind::Plain:
        break;
    }
    // Plain, and any kind the switch does not list, gets no icon.
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButtons ButtonsOf(Buttons b) {
    using B = QMessageBox;
    switch (b) {
    case Buttons::OK:
        return B::Ok;
    case Buttons::OKCancel:
        return B::Ok | B::Cancel;
    case Buttons::YesNo:
        return B::Yes | B::No;
    case Buttons::YesNoCancel:
        return B::Yes | B::No | B::Cancel;
    case Buttons::AbortRetryIgnore:
        return B::Abort | B::Retry | B::Ignore;
    case Buttons::RetryCancel:
        return B::Retry | B::Cancel;
    case Buttons::Abort:
        return B::Abort;
    case Buttons::Retry:
        return B::Retry;
    }
    // A value the switch does not list falls back to a single OK button.
    return B::Ok;
}

Answer AnswerOf(int button, Buttons asked) {
    switch (button) {
    case QMessageBox::Ok:
        return Answer::OK;
    case QMessageBox::Cancel:
        return Answer::Cancel;
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    case QMessageBox::Abort:
        return Answer::Abort;
    case QMessageBox::Retry:
        return Answer::Retry;
    case QMessageBox::Ignore:
        return Answer::Ignore;
    default:
        break;
    }
    // Closed without a button: the answer that changes nothing.
    switch (asked) {
    case Buttons::YesNo:
        return Answer::No;
    case Buttons::OK:
        return Answer::OK;
    case Buttons::Abort:
        return Answer::Abort;
    case Buttons::Retry:
        return Answer::Retry;
    // The first choice offered stands in when the box was closed without one.
    case Buttons::AbortRetryIgnore:
        return Answer::Abort;
    default:
        // OKCancel, YesNoCancel and RetryCancel all end here with Cancel.
        return Answer::Cancel;
    }
}

} // namespace

Answer QtPrompter::Ask(std::string_view text, MessageKind kind, Buttons buttons) {
    // The beep sounds before the box appears, for every kind of message.
    QApplication::beep();
    // parent_ is a QPointer, so a parent deleted since SetParent gives null and the box opens
    // without a parent.
    QMessageBox box(IconOf(kind), caption_, ToQt(text), ButtonsOf(buttons), parent_.data());
    // On these boxes Enter answers Yes.
    if (buttons == Buttons::YesNo || buttons == Buttons::YesNoCancel) box.setDefaultButton(QMessageBox::Yes);
    // exec returns the standard button pressed; AnswerOf uses the button set asked for when that
    // value is no button.
    return AnswerOf(box.exec(), buttons);
}

} // namespace kv

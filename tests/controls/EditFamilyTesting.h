/*
 * Helpers that let tests drive the edit, mask-edit, memo and combo-box controls through one common
 * shape. familyControl wraps a control pointer in a struct of closures that call its colour,
 * read-only, focus and modified members, so a test parameterised over TEditMember can build the
 * matching control with createFamilyControl and use it without knowing its type. EditFamilyWindow
 * hosts such controls: it forces the process-wide ApplicationState to active while it lives and
 * puts back the earlier value when destroyed, and show must succeed before focus moves mean
 * anything. memberName gives readable names for parameterised test output.
 */
#pragma once

#include "controls/KolmComboBox.h"
#include "controls/KolmEdit.h"
#include "controls/KolmMaskEdit.h"
#include "controls/KolmMemo.h"
#include "platform/forms/ApplicationState.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <functional>
#include <memory>

#include <gtest/gtest.h>

// One member of the edit family, seen through what the family has in common.
struct EditFamilyControl
{
    // Owned by the parent passed to createFamilyControl; stays null, with every function below
    // empty, when the member value matches none of the four cases.
    QWidget *widget = nullptr;
    std::function<forms::TColor()> color;
    std::function<void(bool)> setReadOnly;
    std::function<void(forms::TColor)> setActiveColor;
    std::function<void(forms::TColor)> setInActiveColor;
    std::function<void(forms::TColor)> setReadOnlyColor;
    std::function<void(forms::TColor)> pSetStaticColor;
    std::function<bool()> requestFocus;
    std::function<void(bool)> setModified;
    std::function<void(bool)> setShowModifiedColor;
};

// Each closure captures the raw pointer, so the returned struct is usable only while the control
// lives, which ends when its Qt parent is deleted.
template <class Control> EditFamilyControl familyControl(Control *control)
{
    EditFamilyControl result;
    result.widget = control;
    result.color = [control] { return control->Color(); };
    result.setReadOnly = [control](bool value) { control->setReadOnly(value); };
    result.setActiveColor = [control](forms::TColor c) { control->setEnterActiveColor(c); };
    result.setInActiveColor = [control](forms::TColor c) { control->setEnterInActiveColor(c); };
    result.setReadOnlyColor = [control](forms::TColor c) { control->setEnterReadOnlyColor(c); };
    result.pSetStaticColor = [control](forms::TColor c) { control->pSetStaticColor(c); };
    result.requestFocus = [control] { return control->RequestFocus(); };
    result.setModified = [control](bool value) { control->setModified(value); };
    result.setShowModifiedColor = [control](bool value) { control->setShowModifiedColor(value); };
    return result;
}

// The control is created with new under parent, and Qt's parent-child ownership deletes it; for an
// unknown member the empty struct comes back, and calling one of its empty functions throws
// std::bad_function_call.
inline EditFamilyControl createFamilyControl(TEditMember member, QWidget *parent)
{
    switch (member) {
    case TEditMember::Edit:
        return familyControl(new TKolmEdit(parent));
    case TEditMember::MaskEdit:
        return familyControl(new TKolmMaskEdit(parent));
    case TEditMember::Memo:
        return familyControl(new TKolmMemo(parent));
    case TEditMember::ComboBox:
        return familyControl(new TKolmComboBox(parent));
    }
    return {};
}

// Returns an empty string for a value outside the four members.
inline const char *memberName(TEditMember member)
{
    switch (member) {
    case TEditMember::Edit:
        return "Edit";
    case TEditMember::MaskEdit:
        return "MaskEdit";
    case TEditMember::Memo:
        return "Memo";
    case TEditMember::ComboBox:
        return "ComboBox";
    }
    return "";
}

// A shown, active window with a control under test and a plain edit to move the focus to. The
// program counts as the active application until a test says otherwise.
class EditFamilyWindow
{
public:
    EditFamilyWindow()
    {
        // A child of window, so the window deletes it; it sits below the control area as the place
        // to move the focus to.
        other = new QLineEdit(&window);
        other->setGeometry(10, 120, 100, 22);
        forms::ApplicationState::instance().setActive(true);
    }
    // m_wasActive was read during member initialisation, before the constructor body forced the
    // state to true, so this restores what the program had before the window existed.
    ~EditFamilyWindow() { forms::ApplicationState::instance().setActive(m_wasActive); }

    // Shows the window and makes it the active one; call with ASSERT_NO_FATAL_FAILURE.
    void show()
    {
        window.resize(300, 160);
        window.show();
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    void focus(QWidget *control) { control->setFocus(); }
    void leave() { other->setFocus(); }
    void leaveInBackground()
    {
        // The application is marked inactive before the focus moves, so the control loses the
        // focus as it would when the user switches to another program.
        forms::ApplicationState::instance().setActive(false);
        other->setFocus();
    }

    QWidget window;
    QLineEdit *other = nullptr;

private:
    // Initialised before the constructor body runs, so it holds the state from before
    // setActive(true).
    bool m_wasActive = forms::ApplicationState::instance().isActive();
};

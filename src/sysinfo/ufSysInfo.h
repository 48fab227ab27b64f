#pragma once
// The "System Info" window: the machine's figures and the buffer size of the
// clock measurement.

#include "controls/uDForm.h"
#include "sysinfo/uSysInfo.h"

#include <utility>
#include <vector>

class QComboBox;
class QLabel;
class TDButton;
class TDEdit;

class TfSysInfo : public TDForm {
    Q_OBJECT
public:
    // Available: the memory the measurement's buffer may take, in bytes.
    explicit TfSysInfo(int64_t Available, QWidget* Owner = nullptr);
    ~TfSysInfo() override;

    TDEdit* EditOS;
    TDEdit* EditCPU;
    TDEdit* EditCPUUsage;
    TDEdit* EditCPUFrequency;
    TDEdit* EditDuron;
    QComboBox* ComboBoxSize;
    TDEdit* EditCounter;
    TDEdit* edMU;
    TDEdit* edMF;
    TDEdit* edMT;
    TDEdit* edFU;
    TDEdit* edFF;
    TDEdit* edFT;
    TDButton* ButtonOK;

    // Writes every field of Info into the window.
    void FillComp(const TSysInfo& Info);

protected:
    void LanguageChanged() override { PlaceControls(); }

private:
    // The designed places, widened where a translated label or the buffer
    // sizes need more room: the column of figures moves right, the window
    // grows.
    void PlaceControls();
    std::vector<std::pair<QWidget*, QRect>> FDesign;
    TDEdit* AddEdit(const char* Name, int Left, int Top, int Width);
    QLabel* AddLabel(const char* Name, const char* Caption, int Left, int Top, int Width);
    // A caption and its field on the line at Top; Top moves to the next line.
    TDEdit* AddRow(const char* LabelName, const char* Caption, const char* EditName, int& Top);
    // A line across the window below Top; Top moves past it.
    void AddBevel(int& Top);
};

// Creates the window on first use (owned by Owner), fills it from Info and
// shows it modally.
void ShowSysInfo(const TSysInfo& Info, QWidget* Owner);
// Fills the window again from Info when it exists and is visible.
void RefreshSysInfo(const TSysInfo& Info);
// The window, or nullptr before its first use.
TfSysInfo* SysInfoForm();
// Frees the window at the end of the run.
void FreeSysInfo();

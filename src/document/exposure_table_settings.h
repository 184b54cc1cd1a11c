#pragma once

// How the exposure time table keeps its sections in the INI file. The table implements this;
// the document calls it with the start-up INI model and with the model written at close.

namespace lumo {

class IniFile;

class ExposureTableSettings {
public:
    virtual ~ExposureTableSettings() = default;
    virtual void ReadSettings(const IniFile& ini) = 0;
    virtual void WriteSettings(IniFile& ini) const = 0;
};

}  // namespace lumo

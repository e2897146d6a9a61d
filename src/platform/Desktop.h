#pragma once
// Small desktop services: the default input language, opening files and addresses, drive
// presence and file-open dialogs.
#include <QString>
#include <QStringList>

class QWidget;

namespace zorvik {

class InputLanguage {
public:
    virtual ~InputLanguage() = default;
    virtual quint32 defaultLanguage() const = 0;                // e.g. 0x04190419
    virtual void loadAndActivate(const QString& layoutId) = 0;  // e.g. "00000409"
};

// Nothing to switch on this platform: the layout chosen last is remembered and reported.
class RememberedInputLanguage final : public InputLanguage {
public:
    quint32 defaultLanguage() const override { return current_; }
    void loadAndActivate(const QString& layoutId) override;
    QStringList calls() const { return calls_; }

private:
    quint32 current_ = 0x04190419;
    QStringList calls_;
};

class Shell {
public:
    virtual ~Shell() = default;
    // Opens a file or a web address with the desktop's handler; false when that failed.
    virtual bool open(const QString& target) = 0;
};

class DesktopShell final : public Shell {
public:
    bool open(const QString& target) override;
};

class Volumes {
public:
    virtual ~Volumes() = default;
    // Whether the volume holding this root folder can be read (a diskette is in the drive).
    virtual bool readable(const QString& root) const = 0;
};

class RealVolumes final : public Volumes {
public:
    bool readable(const QString& root) const override;
};

class FileDialogs {
public:
    virtual ~FileDialogs() = default;
    // Empty when the user cancelled.
    virtual QString openFile(QWidget* parent, const QString& title, const QString& filter) = 0;
    // suggested: the proposed file, a full path (the dialog opens in its folder) or a bare name
    // (in the home folder).
    virtual QString saveFile(QWidget* parent, const QString& title, const QString& filter,
                             const QString& suggested) = 0;
};

class QtFileDialogs final : public FileDialogs {
public:
    QString openFile(QWidget* parent, const QString& title, const QString& filter) override;
    QString saveFile(QWidget* parent, const QString& title, const QString& filter,
                     const QString& suggested) override;
};

}  // namespace zorvik

#pragma once

#include <QList>
#include <QString>

#include <deque>
#include <optional>

// The open and save file dialogs. Like MessageService and InputBoxService, a
// test switches it to scripted mode: nothing is shown, answers come from a
// queue (nullopt stands for Cancel) and every request is recorded.
namespace dialogs {

struct FileDialogRequest {
    enum class Kind { Open, Save, OpenMultiple };
    Kind kind = Kind::Open;
    QString caption;
    QString proposed;   // the proposed file name of a save dialog
};

class FileDialogService {
public:
    static FileDialogService& instance();

    // The chosen file's full path, or nullopt when cancelled.
    std::optional<QString> openFile(const QString& caption, const QString& filter = {});
    std::optional<QString> saveFile(const QString& caption, const QString& proposed = {}, const QString& filter = {});
    // One or more existing files of one folder, their full paths in the order
    // chosen; nullopt when cancelled. A scripted answer lists them one a line.
    std::optional<QStringList> openFiles(const QString& caption, const QString& filter = {});

    void setScripted(bool scripted) { m_scripted = scripted; }
    bool scripted() const { return m_scripted; }
    // An empty queue answers Cancel.
    void queueAnswer(std::optional<QString> answer) { m_answers.push_back(std::move(answer)); }
    void clear()
    {
        m_answers.clear();
        m_requests.clear();
    }
    const QList<FileDialogRequest>& requests() const { return m_requests; }

private:
    FileDialogService() = default;
    std::optional<QString> scriptedAnswer(FileDialogRequest request);

    bool m_scripted = false;
    std::deque<std::optional<QString>> m_answers;
    QList<FileDialogRequest> m_requests;
};

} // namespace dialogs

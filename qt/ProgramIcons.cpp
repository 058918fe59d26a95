#include "qt/ProgramIcons.h"

#include <QFile>
#include <QIconEngine>
#include <QPainter>

#include <algorithm>
#include <map>
#include <utility>
#include <vector>

namespace wordtools {
namespace {

constexpr int kIconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};

// An icon of square images in files, one per size, each read and decoded the first time a
// size near it is drawn: a program that draws its icon at one or two sizes never decodes the
// others (Qt's own file icon decodes every file when it is added).
class ProgramIconEngine : public QIconEngine {
public:
    explicit ProgramIconEngine(std::vector<std::pair<int, QString>> files)
        : files_(std::move(files)) {}

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        const auto* file = Nearest(size);
        if (file == nullptr)
            return QPixmap();
        QIcon& decoded = decoded_[file->first];
        if (decoded.isNull())
            decoded = QIcon(file->second);
        return decoded.pixmap(size, mode, state);
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        const qreal scale =
            painter->device() != nullptr ? painter->device()->devicePixelRatioF() : qreal(1);
        QPixmap image = pixmap(rect.size() * scale, mode, state);
        image.setDevicePixelRatio(scale);
        const QSize drawn = image.deviceIndependentSize().toSize();
        painter->drawPixmap(QRect(rect.topLeft() + QPoint((rect.width() - drawn.width()) / 2,
                                                          (rect.height() - drawn.height()) / 2),
                                  drawn),
                            image);
    }

    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override {
        const auto* file = Nearest(size);
        if (file == nullptr)
            return QSize();
        const QSize image(file->first, file->first);
        return image.width() <= size.width() && image.height() <= size.height()
                   ? image
                   : image.scaled(size, Qt::KeepAspectRatio);
    }

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override {
        QList<QSize> sizes;
        for (const auto& file : files_)
            sizes.append(QSize(file.first, file.first));
        return sizes;
    }

    bool isNull() override { return files_.empty(); }
    QString key() const override { return QStringLiteral("ProgramIconEngine"); }
    QIconEngine* clone() const override { return new ProgramIconEngine(*this); }

private:
    // The smallest image that covers size, else the largest; null when there is none.
    const std::pair<int, QString>* Nearest(const QSize& size) const {
        if (files_.empty())
            return nullptr;
        const int wanted = std::max(size.width(), size.height());
        for (const auto& file : files_) {
            if (file.first >= wanted)
                return &file;
        }
        return &files_.back();
    }

    std::vector<std::pair<int, QString>> files_;  // by ascending size
    std::map<int, QIcon> decoded_;
};

}  // namespace

QIcon ProgramIcon(const QString& programName) {
    std::vector<std::pair<int, QString>> files;
    for (const int size : kIconSizes) {
        const QString file = QStringLiteral(":/icons/hicolor/%1x%1/apps/%2.png")
                                 .arg(size)
                                 .arg(programName.toLower());
        if (QFile::exists(file))
            files.emplace_back(size, file);
    }
    if (files.empty())
        return QIcon();
    return QIcon(new ProgramIconEngine(std::move(files)));
}

}  // namespace wordtools

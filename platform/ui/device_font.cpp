#include "platform/ui/device_font.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>
#include <array>
#include <cmath>
#include <deque>
#include <utility>

namespace zefa::ui {
namespace {

constexpr int kDefaultPixelSize = 13;

// Faces the drawing code names -> the installed faces with the same metrics.
constexpr std::array<std::pair<std::string_view, const char*>, 7> kFaceMap = {{
    {"Arial", "Liberation Sans"},
    {"MS Sans Serif", "Liberation Sans"},
    {"Times", "Liberation Serif"},
    {"Times New Roman", "Liberation Serif"},
    {"Courier", "Liberation Mono"},
    {"Courier New", "Liberation Mono"},
    {"Couier", "Liberation Mono"},
}};

// Texts remembered per face; past this the memory starts anew.
constexpr std::size_t kMostTexts = 20000;
// Bytes of rendered texts kept over all faces; past this they are all dropped.
constexpr qsizetype kMostRenderedBytes = qsizetype{64} << 20;
qsizetype gRenderedBytes = 0;
// Faces kept for the contexts to share.
constexpr std::size_t kMostFaces = 32;

// The value remembered for text, made by make on the first call.
template <typename Map, typename Make>
const typename Map::mapped_type& Remembered(Map& map, std::string_view text, Make make) {
  if (const auto found = map.find(text); found != map.end()) return found->second;
  if (map.size() >= kMostTexts) map.clear();
  return map.emplace(std::string(text), make()).first->second;
}

// The faces the contexts share, the one used longest ago first.
std::deque<std::shared_ptr<DeviceFace>>& SharedFaces() {
  static std::deque<std::shared_ptr<DeviceFace>> faces;
  return faces;
}

int RoundedPixels(double pixels) { return std::max(1, static_cast<int>(std::lround(pixels))); }

}  // namespace

QString InstalledFace(std::string_view face) {
  for (const auto& [named, installed] : kFaceMap) {
    if (named == face) return QString::fromLatin1(installed);
  }
  return ToQString(face);
}

QFont MakeDeviceFont(const FontSpec& spec, double scaleX, double scaleY) {
  QFont font(InstalledFace(spec.face));
  font.setWeight(spec.weight <= 0 ? QFont::Normal : static_cast<QFont::Weight>(std::clamp(spec.weight, 100, 900)));
  font.setItalic(spec.italic);
  font.setUnderline(spec.underline);
  font.setKerning(false);
  const double height = std::abs(spec.height * scaleY);
  if (spec.height < 0) {
    font.setPixelSize(RoundedPixels(height));
  } else if (spec.height > 0) {
    // The em that gives this cell height, from the face's proportions at a reference size.
    font.setPixelSize(100);
    const QFontMetricsF reference(font);
    font.setPixelSize(RoundedPixels(height * 100.0 / (reference.ascent() + reference.descent())));
  } else {
    font.setPixelSize(kDefaultPixelSize);
  }
  if (spec.width > 0) {
    const double natural = QFontMetricsF(font).averageCharWidth();
    if (natural > 0) {
      font.setStretch(std::clamp(static_cast<int>(std::lround(100.0 * spec.width * std::abs(scaleX) / natural)), 1, 4000));
    }
  }
  return font;
}

DeviceFace::DeviceFace(const FontSpec& spec, double scaleX, double scaleY)
    : spec_(spec), scaleX_(scaleX), scaleY_(scaleY), font_(MakeDeviceFont(spec, scaleX, scaleY)) {
  const QFontMetrics metrics(font_);
  ascent_ = metrics.ascent();
  descent_ = metrics.descent();
  leading_ = metrics.leading();
  averageCharWidth_ = metrics.averageCharWidth();
  maxCharWidth_ = metrics.maxWidth();
}

bool DeviceFace::Draws(const FontSpec& spec, double scaleX, double scaleY) const {
  return scaleX == scaleX_ && scaleY == scaleY_ && spec == spec_;
}

int DeviceFace::Width(std::string_view text) {
  return Remembered(widths_, text, [&] { return QFontMetrics(font_).horizontalAdvance(ToQString(text)); });
}

const QStaticText& DeviceFace::Shaped(std::string_view text) {
  return Remembered(shaped_, text, [&] {
    QStaticText shaped(ToQString(text));
    shaped.setTextFormat(Qt::PlainText);
    shaped.prepare(QTransform(), font_);
    return shaped;
  });
}

DeviceFace::~DeviceFace() { ForgetRendered(); }

const QImage& DeviceFace::Rendered(std::string_view text, Colour colour, Colour background, double pixelRatio) {
  std::string key(text);
  for (const double number : {static_cast<double>(colour), static_cast<double>(background), pixelRatio}) {
    key.append(reinterpret_cast<const char*>(&number), sizeof number);
  }
  if (const auto found = rendered_.find(key); found != rendered_.end()) return found->second;

  const QSize size(Width(text), Ascent() + Descent());
  QImage image(size * pixelRatio, QImage::Format_RGB32);
  image.setDevicePixelRatio(pixelRatio);
  image.fill(ToQColor(background));
  {
    QPainter painter(&image);
    painter.setFont(font_);
    painter.setPen(ToQColor(colour));
    painter.drawStaticText(QPointF(0, 0), Shaped(text));
  }
  if (gRenderedBytes + image.sizeInBytes() > kMostRenderedBytes) {
    for (const std::shared_ptr<DeviceFace>& face : SharedFaces()) face->ForgetRendered();
    ForgetRendered();
  }
  gRenderedBytes += image.sizeInBytes();
  return rendered_.emplace(std::move(key), std::move(image)).first->second;
}

void DeviceFace::ForgetRendered() {
  for (const auto& [key, image] : rendered_) gRenderedBytes -= image.sizeInBytes();
  rendered_.clear();
}

std::shared_ptr<DeviceFace> SharedDeviceFace(const FontSpec& spec, double scaleX, double scaleY) {
  std::deque<std::shared_ptr<DeviceFace>>& faces = SharedFaces();
  const double sx = std::abs(scaleX);
  const double sy = std::abs(scaleY);
  // Text in two fonts (a label and its raised mass) alternates between the two faces
  // used last: the search starts there, and a face found moves there.
  for (auto found = faces.rbegin(); found != faces.rend(); ++found) {
    if (!(*found)->Draws(spec, sx, sy)) continue;
    std::shared_ptr<DeviceFace> face = std::move(*found);
    faces.erase(std::next(found).base());
    return faces.emplace_back(std::move(face));
  }
  if (faces.size() >= kMostFaces) faces.pop_front();
  return faces.emplace_back(std::make_shared<DeviceFace>(spec, sx, sy));
}

}  // namespace zefa::ui

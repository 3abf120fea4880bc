/*
 * Paints the program logo into a transparent square pixmap of the requested side length. Every
 * coordinate is a fraction of the size, so one drawing scales to any size. The layers go back to
 * front: sky and ground clipped to the rounded badge, the sun, the track, then the unclipped
 * letters and the badge outline.
 */
#include "ui/dialogs/Logo.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace kv {

QPixmap ProgramLogo(int size) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const double s = size;

    // The badge: a rounded square with a sky that darkens upwards and a green ground.
    QPainterPath badge;
    badge.addRoundedRect(QRectF(0.02 * s, 0.02 * s, 0.96 * s, 0.96 * s), 0.18 * s, 0.18 * s);
    p.setClipPath(badge);
    QLinearGradient sky(0, 0, 0, 0.62 * s);
    sky.setColorAt(0.0, QColor(0x1B, 0x2A, 0x4A));
    sky.setColorAt(0.7, QColor(0x8A, 0x3B, 0x2E));
    sky.setColorAt(1.0, QColor(0xF2, 0xA6, 0x3B));
    p.fillRect(QRectF(0, 0, s, 0.62 * s), sky);
    QLinearGradient ground(0, 0.62 * s, 0, s);
    ground.setColorAt(0.0, QColor(0x3E, 0x5C, 0x2F));
    ground.setColorAt(1.0, QColor(0x24, 0x3A, 0x1C));
    p.fillRect(QRectF(0, 0.62 * s, s, 0.38 * s), ground);

    // The setting sun on the horizon.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xFF, 0xD2, 0x6A));
    p.drawEllipse(QPointF(0.5 * s, 0.62 * s), 0.12 * s, 0.12 * s);
    // Painting the ground a second time covers the lower half of the sun, so it sits on the
    // horizon as if setting.
    p.fillRect(QRectF(0, 0.62 * s, s, 0.38 * s), ground);

    // The track: ballast, sleepers getting closer towards the horizon, two rails.
    const QPointF vanish(0.5 * s, 0.62 * s);
    QPolygonF ballast;
    ballast << QPointF(0.08 * s, s) << QPointF(0.92 * s, s) << vanish + QPointF(0.02 * s, 0)
            << vanish - QPointF(0.02 * s, 0);
    p.setBrush(QColor(0x8C, 0x7F, 0x70));
    p.drawPolygon(ballast);
    // Moves a point towards the vanishing point as t falls: t = 1 gives left itself, t = 0 gives
    // the vanishing point's x.
    auto railX = [&](double left, double t) { return vanish.x() + (left - vanish.x()) * t; };
    p.setBrush(QColor(0x5A, 0x3A, 0x22));
    // t shrinks by a factor of 0.78 per sleeper, so each sleeper's distance below the horizon and
    // its height shrink with it; 1, 0.78, 0.61, ... down to 0.083 gives 11 sleepers before t drops
    // under 0.08.
    for (double t = 1.0; t > 0.08; t *= 0.78) {
        const double y = vanish.y() + (s - vanish.y()) * t;
        const double h = 0.035 * s * t;
        p.drawRect(QRectF(railX(0.14 * s, t), y - h, railX(0.86 * s, t) - railX(0.14 * s, t), h));
    }
    QPen rail(QColor(0xE6, 0xE6, 0xE6), 0.025 * s, Qt::SolidLine, Qt::RoundCap);
    p.setPen(rail);
    p.drawLine(QPointF(0.26 * s, s), vanish - QPointF(0.008 * s, 0));
    p.drawLine(QPointF(0.74 * s, s), vanish + QPointF(0.008 * s, 0));

    // The letters.
    p.setClipping(false);
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setBold(true);
    f.setPixelSize(static_cast<int>(0.3 * s));
    p.setFont(f);
    p.setPen(QColor(0xFF, 0xFF, 0xFF));
    p.drawText(QRectF(0, 0.08 * s, s, 0.36 * s), Qt::AlignHCenter | Qt::AlignVCenter, QStringLiteral("KV"));
    p.setPen(QPen(QColor(0xFF, 0xFF, 0xFF, 160), 0.015 * s));
    p.setBrush(Qt::NoBrush);
    p.drawPath(badge);
    return pixmap;
}

} // namespace kv

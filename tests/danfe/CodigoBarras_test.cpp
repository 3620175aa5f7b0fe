// The bar code as a reader sees it: drawn on an image, read back by zbarimg.
#include "core/Erro.h"
#include "danfe/CodigoBarras.h"
#include "FerramentasPdf.h"

#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Draws the symbol 73 mm wide and 10 mm high at 300 dpi, as on the DANFE, with white around it.
QStringList LeDeVolta(const QByteArray &dados, const QString &pasta)
{
    const qreal pxPorMm = 300 / 25.4;
    QImage img(int(100 * pxPorMm), int(20 * pxPorMm), QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setPen(Qt::black);
    DesenhaCode128(p, QRectF(13.5 * pxPorMm, 5 * pxPorMm, 73 * pxPorMm, 10 * pxPorMm), dados);
    p.end();
    const QString png = pasta + QStringLiteral("/codigo.png");
    img.save(png);
    return FerramentasPdf::CodigosDaImagem(png);
}

TEST(CodigoBarras, LidoDeVoltaIgualAoDado)
{
    QTemporaryDir pasta;
    const char *casos[] = {
        "35250541872305000170550010000048211608224658", // a key of 44 digits: code set C throughout
        "00000000000000000000000000000000000000000000", // all zeros
        "3525051234ABCDEF012355001000004821160822465",  // a key with the letters of an alphanumeric CNPJ
        "3518082502833200010",                          // a short key of odd length from a damaged file
    };
    for (const char *c : casos) {
        SCOPED_TRACE(c);
        EXPECT_EQ(LeDeVolta(QByteArray(c), pasta.path()), QStringList{QStringLiteral("CODE-128:") + QLatin1String(c)});
    }
}

TEST(CodigoBarras, DadoVazioRecusado)
{
    QImage img(100, 100, QImage::Format_RGB32);
    QPainter p(&img);
    EXPECT_THROW(DesenhaCode128(p, QRectF(0, 0, 100, 50), QByteArray()), ELumexo);
}

} // namespace

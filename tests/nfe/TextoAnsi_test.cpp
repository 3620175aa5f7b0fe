#include "core/PaginaCodigo.h"
#include "nfe/TextoAnsi.h"

#include <gtest/gtest.h>

namespace {

// The fast paths skip the code page table only for text it leaves unchanged: any character that it
// changes or maps (C1 range, beyond U+00FF), wherever it sits in the vector blocks, must still go
// through it.
TEST(TextoAnsi, IgualAPaginaDeCodigo)
{
    const char16_t especiais[] = {u'\u0080', u'\u009F', u'\u0100', u'\u20AC', u'\u2122', u'\uFFFD', u'\u00A0', u'\u00FF', u'\u00E7'};
    for (const qsizetype tam : {1, 7, 8, 15, 16, 17, 40}) {
        for (qsizetype pos = 0; pos < tam; ++pos) {
            for (const char16_t c : especiais) {
                QString texto(tam, u'a');
                texto[pos] = QChar(c);
                SCOPED_TRACE(testing::Message() << "tam " << tam << " pos " << pos << " U+" << std::hex << int(c));
                EXPECT_EQ(TextoAnsi::AjustaAnsi(texto), PaginaCodigo::ajustaAnsi(texto));
                EXPECT_EQ(TextoAnsi::ParaAnsi(texto), PaginaCodigo::paraAnsi(texto));
                const QByteArray bytes = PaginaCodigo::paraAnsi(texto);
                EXPECT_EQ(TextoAnsi::DeAnsi(bytes), PaginaCodigo::deAnsi(bytes));
            }
        }
    }
}

} // namespace

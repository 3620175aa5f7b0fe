/*
 * Paints one process-wide text in the middle of any grid whose model is missing or has no rows.
 * MostraGradeVazia attaches a filter object, owned by the grid, to its viewport. On each paint the
 * filter either draws the text itself or lets normal painting run.
 */
#include "lookup/GradeVazia.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QPainter>

namespace {

QString g_texto;

class PintorGradeVazia : public QObject {
public:
    PintorGradeVazia(QAbstractItemView *grade) : QObject(grade), m_grade(grade) {}

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override
    {
        // An empty text turns the feature off, and a grid with at least one row paints normally.
        if (evento->type() == QEvent::Paint && objeto == m_grade->viewport() && !g_texto.isEmpty()
            && (!m_grade->model() || m_grade->model()->rowCount() == 0)) {
            QPainter p(m_grade->viewport());
            p.setPen(m_grade->palette().color(QPalette::PlaceholderText));
            p.drawText(m_grade->viewport()->rect(), Qt::AlignCenter, g_texto);
            // Returning true stops the viewport's own paint, so only the centred text in the
            // palette's placeholder colour appears.
            return true;
        }
        return QObject::eventFilter(objeto, evento);
    }

private:
    QAbstractItemView *m_grade;
};

} // namespace

void MostraGradeVazia(QAbstractItemView *grade)
{
    // The filter's parent is the grid, so it is deleted along with the grid; calling this twice on
    // one grid installs two filters.
    grade->viewport()->installEventFilter(new PintorGradeVazia(grade));
}

void DefineTextoGradeVazia(const QString &texto)
{
    g_texto = texto;
}

QString TextoGradeVazia()
{
    return g_texto;
}

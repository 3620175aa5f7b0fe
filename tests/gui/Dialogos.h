#pragma once
#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>
#include <queue>

// Answers the modal dialogs a test makes the program open, the way a person would: each queued
// step waits for the next modal window of its type to be on screen and then acts on it (clicks,
// keys). Steps run in order; a dialog nobody answers is closed after a few seconds so a broken
// test fails instead of hanging.
class RoteiroDialogos {
public:
    RoteiroDialogos()
    {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { verifica(); });
        m_timer.start();
    }
    ~RoteiroDialogos() { m_timer.stop(); }

    // The next modal dialog of type T gets `acao`.
    template <class T>
    void quandoAbrir(std::function<void(T *)> acao)
    {
        m_passos.push([acao](QWidget *w) {
            QPointer<T> t = qobject_cast<T *>(w);
            if (!t)
                return false;
            // Run after this check returns: the answer may open a dialog of its own.
            QTimer::singleShot(0, t, [t, acao] {
                if (t)
                    acao(t);
            });
            return true;
        });
    }
    // Steps not run yet.
    int pendentes() const { return int(m_passos.size()); }
    // Dialogs closed because no step matched them.
    int fechadosSemResposta() const { return m_semResposta; }

private:
    void verifica()
    {
        QWidget *w = QApplication::activeModalWidget();
        if (!w) {
            // The same dialog object may be shown again later (the product search is kept).
            m_ultimo = nullptr;
            m_espera = 0;
            return;
        }
        if (w == m_ultimo) {
            // A dialog already answered is closing, or the answer did not close it.
            if (++m_espera > 1000) {
                ++m_semResposta;
                if (auto *d = qobject_cast<QDialog *>(w))
                    d->reject();
            }
            return;
        }
        if (!m_passos.empty() && m_passos.front()(w)) {
            m_passos.pop();
            m_ultimo = w;
            m_espera = 0;
            // Once it closes, the same object may be shown again and answered again.
            if (auto *d = qobject_cast<QDialog *>(w))
                QObject::connect(d, &QDialog::finished, d, [this, d] {
                    if (m_ultimo == d)
                        m_ultimo = nullptr;
                }, Qt::SingleShotConnection);
            return;
        }
        if (++m_espera > 1000) {
            ++m_semResposta;
            m_espera = 0;
            if (auto *d = qobject_cast<QDialog *>(w))
                d->reject();
        }
    }

    QTimer m_timer;
    std::queue<std::function<bool(QWidget *)>> m_passos;
    QPointer<QWidget> m_ultimo;
    int m_espera = 0;
    int m_semResposta = 0;
};
